#pragma once
// A reference work written back out as compiler source: one .KTX text file that the project's
// compiler reads again, plus the bitmap and song files the work holds. The engine renders each
// key's stored text in its source form (view source); the writer here puts the directives
// between the keys (header, text and paragraph types, footnote sets, bitmaps, songs, macros,
// scripts, one key directive per key) and sends the engine's text to the file.
//
// The file is made beside its target under a temporary name and takes its own name only when the
// whole export is written (synced first), so a failed or interrupted export leaves no half file.
// Bitmap and song file names come from the work and are outside input: only their base name is
// used, with every character other than a letter, a digit, "-", "_" and "." replaced by "_", and
// a file is written only inside the folder of the .KTX file.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app_display/render_interface.h"

namespace app_core {
class TReference_Work_Info;
}

namespace display {

// The answers of the overwrite question.
enum class TOverwrite_Answer { Yes, No, Yes_To_All, No_To_All, Cancel };

// What the export asks of the person and tells them. The program's form shows message boxes;
// tests and the probe answer from a script.
class TSource_Export_Prompts {
 public:
  virtual ~TSource_Export_Prompts() = default;
  virtual void Show_Message(const std::string& text, int32_t help_context) = 0;
  // The file exists: overwrite it? (caption "Warning", message "File $1 already exists.  Do
  // you wish to override?").
  virtual TOverwrite_Answer Ask_Overwrite(const std::string& file_name) = 0;
};

// The prompts of the program: message boxes of the core, and every existing file kept (No) when
// no dialog is there to ask.
class TMessage_Box_Prompts : public TSource_Export_Prompts {
 public:
  void Show_Message(const std::string& text, int32_t help_context) override;
  TOverwrite_Answer Ask_Overwrite(const std::string& file_name) override;
};

// The render interface that writes the engine's source text to the export's file. Each paragraph
// is one line: the engine sends a paragraph's source text in pieces (a "<PARAGRAPH:" directive,
// then its text; a run in another language or style on its own), and the pieces are written
// one after the other; the line ends where the paragraph does (the next paragraph begins, the
// rendering of the position is over, or the writer writes a line of its own).
class TSource_Render_Interface : public TRender_Interface_Plus {
 public:
  explicit TSource_Render_Interface(std::FILE* file) : file_(file) {}
  // length 0xFFFFFFFF: the text ends at its first zero byte.
  TUEC add_text(char* text, uint32_t length) override;
  void begin_paragraph(const Tparagraph_style_api*) override { End_Line(); }
  // A key tag (the start of a verse inside a paragraph of Bible text) goes to the handler when
  // one is set.
  void add_tag(Ttag tag) override;
  std::function<void(uint32_t key)> Key_Tag_Handler;
  // The next text written starts with this mark unless it opens a paragraph of its own (the
  // start of a paragraph that the engine's source text does not show).
  void Mark_Paragraph_Start(const std::string& mark) { paragraph_mark_ = mark; }
  // Ends the open paragraph's line, if any.
  void End_Line();
  // Writes a whole line (the writer's own directives); a line end inside it becomes a blank.
  void Write_Line(const std::string& line);
  bool Failed() const { return failed_; }

 private:
  void write(const char* text, size_t length);
  std::FILE* file_;
  bool line_open_ = false;
  bool failed_ = false;
  std::string paragraph_mark_;
};

// The base name of a file named by a work, made safe to write inside the export folder: the part
// after the last "\", "/" or ":", every character other than a letter, a digit, "-", "_" and "."
// replaced by "_"; "" when nothing usable is left ("", "." or "..").
std::string Safe_Export_File_Name(const std::string& name);

// The numbering word of a footnote set's value: low 16 bits 0 "ARABIC", 1 "ROMAN",
// 2 "ROMAN_UPPER", 3 "ALPHA", 4 "ALPHA_UPPER", 5 "SYMBOL=" and the character whose code is the
// upper 16 bits; "" for -1 and any other value.
std::string Footnote_Set_Numbering(int32_t value);

// The whole export of the work (a catalogue index) to the file. False, after the message, when
// the file cannot be made or written.
bool Render_Source_Definitions(const std::string& file_name, int32_t work, TSource_Export_Prompts& prompts);

// The section writers, each over the catalogue entry of the work and the file's interface.
void Render_Source_Header(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out);
void Render_Paragraph_Types(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out);
void Render_Text_Types(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out);
void Render_Footnote_Sets(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out);
void Render_Named_Sources(const app_core::TReference_Work_Info& work, uint32_t names_section, uint32_t source_section,
                          const std::string& directive, TSource_Render_Interface& out);

// The files of an export beside its .KTX: writes each (name, bytes) into the folder with the
// overwrite rules (Yes to All and No to All hold for the rest of the run, Cancel stops). A name
// that leaves the folder or is empty after Safe_Export_File_Name is refused with a message.
class TExport_Files {
 public:
  TExport_Files(std::string folder, TSource_Export_Prompts& prompts) : folder_(std::move(folder)), prompts_(prompts) {}
  // False when the run was cancelled (nothing more is written).
  bool Write(const std::string& name, const std::string& bytes);

 private:
  std::string folder_;
  TSource_Export_Prompts& prompts_;
  bool yes_to_all_ = false;
  bool no_to_all_ = false;
};

// The file names of a work's bitmaps: its file-name table when it has one, else each bitmap name
// followed by its number from 0 ("Map" number 0: "Map0").
std::vector<std::string> Bitmap_File_Names(const std::vector<std::string>& names, const std::vector<std::string>* table);

// The file names of a work's songs: its song-file list (general-data item 54), or the song names
// when the list is empty; an entry that starts with "." is an extension to the song's name.
std::vector<std::string> Song_File_Names(const std::vector<std::string>& names, const std::vector<std::string>& list);

// The bitmaps and songs sections: their directives, then their files through the files writer.
void Render_Bitmaps(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out, TExport_Files& files,
                    TSource_Export_Prompts& prompts);
void Render_Songs(const app_core::TReference_Work_Info& work, TSource_Render_Interface& out, TExport_Files& files,
                  TSource_Export_Prompts& prompts);

}  // namespace display
