#pragma once
// The book names of every style from the build's data/book_names.txt into the persistent data
// manager of the test's installation, as the set-up program writes them (references are read and
// written with them). Throws std::runtime_error when the file is missing.
void Write_Book_Names();
