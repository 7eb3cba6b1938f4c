// File objects, drive volumes and the file object's debug companion.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/files.h"
#include "foundation/text_filter.h"
#include "foundation/trace.h"
#include "platform/files.h"

namespace foundation {
namespace {

constexpr char CTRL_Z = 26;
constexpr uint32_t INVALID_FILE_ACCESS = 9;  // run-time I/O result for a bad buffer size

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Decimal integer text with an optional sign, all of it used; 32-bit range.
bool to_integer(const std::string& word, int32_t& value) {
  if (word.empty()) return false;
  size_t i = (word[0] == '+' || word[0] == '-') ? 1 : 0;
  if (i == word.size()) return false;
  for (size_t k = i; k < word.size(); ++k)
    if (word[k] < '0' || word[k] > '9') return false;
  errno = 0;
  long long v = std::strtoll(word.c_str(), nullptr, 10);
  // The wider type lets 2147483648 through the conversion, and this check refuses it. value keeps
  // its old content on refusal.
  if (errno != 0 || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<int32_t>::max())
    return false;
  value = static_cast<int32_t>(v);
  return true;
}

// Decimal real text (digits, one point, an exponent), all of it used.
bool to_real(const std::string& word, double& value) {
  if (word.empty()) return false;
  // strtod would also take "inf", "nan" and hexadecimal text, so such words are refused first. The
  // check of end below catches forms such as "1e" and "1.2.3".
  for (char c : word)
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
      return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

// A record size of 0 or less becomes 1, because record_size_ is used as a divisor. The reference
// on the device is held until the destructor.
TFile::TFile(TFile_System* device, uint32_t mode, int32_t record_size)
    : object_id_(Next_Object_Id()),
      device_(device),
      mode_(mode),
      record_size_(record_size > 0 ? record_size : 1),
      text_file_((mode & FSOM_Text) != 0) {
  if (device_) device_->Counted_Attach();
}

// The device is released last because closing the handle still needs it. The test handle_ > 0
// leaves out the -1 of an open volume.
TFile::~TFile() {
  if (handle_ > 0 && device_) device_->Close(handle_);
  handle_ = 0;
  if (link_) link_->Counted_Release();
  link_ = nullptr;
  if (device_) device_->Counted_Release();
  device_ = nullptr;
}

// The object must come from new and is gone afterwards. Closing first adds the flush that the
// destructor does not do.
void TFile::Done() {
  if (Is_Open()) Close();
  delete this;
}

void TFile::record_error(TError_Pair pair) {
  error_ = pair;
  if (pair.Code != 0) Report_Error(pair, "", SEVERITY_ERROR);
}

// handle_ is 0 when closed, above 0 for a device handle and -1 for an open volume. Volumes pass
// this test, so callers that need a device handle must also check volume_ or handle_ > 0.
bool TFile::need_open() {
  if (handle_ == 0) {
    record_error({FILE_LAYER_FACILITY, FS_NOT_OPEN});
    return false;
  }
  return true;
}

bool TFile::need_text() {
  if (!text_file_ || volume_) {
    record_error({FILE_LAYER_FACILITY, FS_NOT_TEXT});
    return false;
  }
  return true;
}

// next_ counts from 1 and last_ is the number of valid bytes, so unread bytes exist while next_ <=
// last_. The empty state is exactly next_ = buffer_size_ + 1 with last_ = 0.
void TFile::empty_buffer() {
  next_ = buffer_size_ + 1;
  last_ = 0;
}

// position_ stands behind the bytes already buffered. With position_ 100, next_ 41 and last_ 100,
// 60 bytes are unread and position_ goes back to 40, the place the reader has reached. Block
// transfers and size changes start from there.
void TFile::drop_read_ahead() {
  if (next_ >= 1 && next_ <= last_) position_ -= (last_ - next_ + 1);
  empty_buffer();
}

// False means a failure or the end of the data. At the end error_ is left as it was, so the result
// alone does not tell the two apart.
bool TFile::fill_buffer() {
  if (next_ >= 1 && next_ <= last_) return true;
  if (last_ < 0 || last_ > buffer_size_ || next_ < 1 || next_ > buffer_size_ + 1) {
    record_error({FILE_LAYER_FACILITY, FS_BUFFER_ORDER});
    return false;
  }
  int32_t done = 0;
  device_->Read(handle_, position_, done, buffer_, buffer_size_);
  TError_Pair e;
  device_->Get_Error(e);
  if (e.Code != 0) {
    error_ = e;
    empty_buffer();
    return false;
  }
  if (done < 0 || done > buffer_size_) done = 0;
  position_ += done;
  last_ = done;
  next_ = done > 0 ? 1 : buffer_size_ + 1;
  return done > 0;
}

int32_t TFile::Read_Records(void* buffer, int64_t record, TError_Pair& error, int32_t count) {
  int32_t done = 0;
  Seek_Record(record);
  if (error_.Code == 0) Read_Block_At(buffer, count, done);
  error = error_;
  return done;
}

int32_t TFile::Write_Records(const void* buffer, int64_t record, TError_Pair& error,
                             int32_t count) {
  int32_t done = 0;
  Seek_Record(record);
  if (error_.Code == 0) Write_Block_At(buffer, count, done);
  error = error_;
  return done;
}

// Skip(0) is a question: 0 means extendable and -1 means not. A positive count grows the file by
// that many records without moving the reading place, and returns the count or 0.
int64_t TFile::Skip(int64_t records) {
  if (records == 0) return extendable_ ? 0 : -1;
  if (records < 0 || !extendable_ || volume_) return 0;
  if (!need_open()) return 0;
  int64_t size = Get_Size64();
  if (size < 0) return 0;
  TError_Pair status;
  Set_Size64(size + records * record_size_, status);
  return status.Code == 0 ? records : 0;
}

TDebug_Interface* TFile::Debugger() { return new TFile_Debugger(this); }

void TFile::Set_Link(TCounted_Object* object) {
  // Without this test, setting the same object again could drop its last reference before
  // attaching it.
  if (object == link_) return;
  if (link_) link_->Counted_Release();
  link_ = object;
  if (link_) link_->Counted_Attach();
}

void TFile::Seek_And_Report(int64_t record, TError_Pair& error) {
  Seek_Record(record);
  error = error_;
}

void TFile::open_through_device(std::string_view name, bool create) {
  // An empty name rewinds the file already open and opens nothing.
  if (name.empty()) {
    Seek_Record(0);
    return;
  }
  if (Is_Open()) Close();
  handle_ = create ? device_->Create(name, mode_) : device_->Open(name, mode_);
  TError_Pair e;
  device_->Get_Error(e);
  error_ = e;  // the device has reported it already
  name_ = name;
  position_ = 0;
  line_text_.clear();
  empty_buffer();
}

void TFile::Open(std::string_view name) { open_through_device(name, false); }

void TFile::Create(std::string_view name) { open_through_device(name, true); }

void TFile::Append(std::string_view name) {
  Open(name);
  if (error_.Code == 0 && Is_Open()) Seek(-1);
}

void TFile::Close() {
  if (!need_open()) return;
  if (handle_ > 0) {
    device_->Flush(handle_);
    device_->Close(handle_);
    device_->Get_Error(error_);
  } else {
    error_ = {IO_RESULT_FACILITY, 0};
  }
  // name_ is kept, so Erase with an empty name still works after closing.
  handle_ = 0;
  line_text_.clear();
  position_ = 0;
  empty_buffer();
}

void TFile::Seek_Record(int64_t record) {
  if (!need_open()) return;
  int64_t size = Get_Size();
  // record == size is accepted, so that new records can be written at the end. A partial record is
  // not counted: 10 bytes in records of 4 give size 2, so 0 to 2 are valid.
  if (record < 0 || size < 0 || record > size) {
    record_error({FILE_LAYER_FACILITY, FS_PAST_END});
    return;
  }
  position_ = record * record_size_;
  empty_buffer();
  line_text_.clear();
  error_ = {IO_RESULT_FACILITY, 0};
}

// Takes one line at a time and keeps the rest in line_text_: "12 34" gives "12" and leaves " 34"
// for the next call. The line end is already consumed by then. An empty word is refused by both
// converters.
bool TFile::next_number_word(std::string& word) {
  if (line_text_.empty()) {
    std::string line;
    if (!read_line_text(line, true)) return false;
    line_text_ = line;
  }
  line_text_ = Edit_Text(line_text_, ES_DROP_LEADING);
  size_t end = line_text_.find_first_of(" \t");
  if (end == std::string::npos) end = line_text_.size();
  word = line_text_.substr(0, end);
  line_text_.erase(0, end);
  return true;
}

// Returns 0 on failure too, so callers must look at error_ to tell it from a real 0. A word that
// does not convert is consumed all the same.
template <typename T>
T TFile::read_number(bool (*convert)(const std::string& word, T& value)) {
  if (!need_open() || !need_text()) return 0;
  std::string word;
  if (!next_number_word(word)) return 0;
  T value = 0;
  if (!convert(word, value)) {
    record_error({FILE_LAYER_FACILITY, FS_BAD_NUMBER});
    return 0;
  }
  error_ = {FILE_LAYER_FACILITY, FS_SUCCESS};
  return value;
}

int32_t TFile::Read_Integer() { return read_number<int32_t>(to_integer); }

double TFile::Read_Real() { return read_number<double>(to_real); }

// With consume_end false the line end stays unread, so calling again there gives empty text with
// success and moves no further.
bool TFile::read_line_text(std::string& text, bool consume_end) {
  text.clear();
  bool ended = false;  // a line end was met
  for (;;) {
    if (next_ < 1 || next_ > last_ + 1 || last_ > buffer_size_) {
      // The empty state has next_ beyond last_ + 1 and is the one exception to the range check.
      if (!(last_ == 0 && next_ == buffer_size_ + 1)) {
        record_error({FILE_LAYER_FACILITY, FS_BUFFER_ORDER});
        return false;
      }
    }
    if (next_ > last_ && !fill_buffer()) {
      if (error_.Code != 0 && error_.Facility != FILE_LAYER_FACILITY) return false;
      break;
    }
    char c = buffer_[next_ - 1];
    if (c == CTRL_Z) break;  // stays unread, so the end of file persists
    if (is_line_end(c)) {
      ended = true;
      if (consume_end) {
        ++next_;
        // CR LF is one line end even when the LF is the first byte of the next buffer, hence the
        // refill. A lone CR or LF ends a line too.
        if (c == '\r' && (next_ <= last_ || fill_buffer()) && buffer_[next_ - 1] == '\n') ++next_;
      }
      break;
    }
    if (static_cast<int64_t>(text.size()) >= MAX_LINE) {
      record_error({FILE_LAYER_FACILITY, FS_LINE_TOO_LONG});
      return false;
    }
    text += c;
    ++next_;
  }
  // A blank line has ended and a last line without a line end has text, so both succeed; what
  // remains is the end of the file.
  if (text.empty() && !ended) {
    record_error({FILE_LAYER_FACILITY, FS_PAST_END});
    return false;
  }
  error_ = {FILE_LAYER_FACILITY, FS_SUCCESS};
  return true;
}

void TFile::Read_Text(std::string& text) {
  text.clear();
  if (!need_open()) return;
  if (volume_) {
    record_error({FILE_LAYER_FACILITY, FS_NOT_TEXT});
    return;
  }
  if (!text_file_) {
    std::string record(static_cast<size_t>(record_size_), '\0');
    int32_t done = 0;
    Read_Block_At(record.data(), 1, done);
    if (error_.Code != 0) return;
    if (done < 1) {
      record_error({FILE_LAYER_FACILITY, FS_PAST_END});
      return;
    }
    text = record.substr(0, record.find('\0'));
    return;
  }
  if (!line_text_.empty()) {
    text.swap(line_text_);
    line_text_.clear();
    error_ = {FILE_LAYER_FACILITY, FS_SUCCESS};
    return;
  }
  read_line_text(text, false);
}

void TFile::Write_Text(std::string_view text) {
  if (!need_open()) return;
  if (volume_) {
    record_error({FILE_LAYER_FACILITY, FS_NOT_TEXT});
    return;
  }
  int32_t done = 0;
  if (!text_file_) {
    // Cut or padded with NUL to one record: with record size 4, "ab" becomes two letters and two
    // NULs.
    std::string record(text.substr(0, static_cast<size_t>(record_size_)));
    record.resize(static_cast<size_t>(record_size_), '\0');
    Write_Block_At(record.data(), 1, done);
    return;
  }
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    record_error({FILE_LAYER_FACILITY, FS_LINE_TOO_LONG});
    return;
  }
  Write_Block_At(text.data(), static_cast<int32_t>(text.size()), done);
}

void TFile::Read_Line(std::string& text) {
  text.clear();
  if (!need_open() || !need_text()) return;
  // Reading numbers can leave part of a line. After Read_Integer on "12 abc" this gives " abc".
  if (!line_text_.empty()) {
    text.swap(line_text_);
    line_text_.clear();
    error_ = {FILE_LAYER_FACILITY, FS_SUCCESS};
    return;
  }
  read_line_text(text, true);
}

void TFile::Write_Line(std::string_view text) {
  if (!need_open() || !need_text()) return;
  std::string line(text);
  line += "\r\n";
  int32_t done = 0;
  if (line.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    record_error({FILE_LAYER_FACILITY, FS_LINE_TOO_LONG});
    return;
  }
  Write_Block_At(line.data(), static_cast<int32_t>(line.size()), done);
}

// done is cleared first, so a refused transfer reports no records. The byte count must fit in 32
// bits: 4194304 records of 512 bytes make 2147483648 and are refused.
bool TFile::begin_block(int32_t count, int32_t& done) {
  done = 0;
  if (!need_open()) return false;
  if (volume_) {
    record_error({FILE_LAYER_FACILITY, FS_NOT_TEXT});
    return false;
  }
  if (count < 0 || static_cast<int64_t>(count) * record_size_ > std::numeric_limits<int32_t>::max()) {
    record_error({FILE_LAYER_FACILITY, FS_BUFFER_ORDER});
    return false;
  }
  drop_read_ahead();
  return true;
}

// position_ moves by bytes while done counts whole records: 1000 bytes in records of 512 move it
// by 1000 and give done = 1. After a device error position_ stays and done remains 0.
void TFile::end_block(int32_t bytes, int32_t& done) {
  TError_Pair e;
  device_->Get_Error(e);
  error_ = e;
  if (e.Code != 0) return;
  position_ += bytes;
  done = bytes / record_size_;
}

void TFile::Read_Block_At(void* buffer, int32_t count, int32_t& done) {
  if (!begin_block(count, done)) return;
  int32_t bytes = 0;
  device_->Read(handle_, position_, bytes, buffer, count * record_size_);
  end_block(bytes, done);
}

void TFile::Write_Block_At(const void* buffer, int32_t count, int32_t& done) {
  if (!begin_block(count, done)) return;
  int32_t bytes = 0;
  device_->Write(handle_, position_, bytes, buffer, count * record_size_);
  end_block(bytes, done);
}

// A closed file or an unknown size counts as the end, so a reading loop stops. While bytes are
// unread, just a CTRL_Z next in a text file does.
bool TFile::End_Of_File() {
  if (!need_open()) return true;
  if (next_ >= 1 && next_ <= last_) return text_file_ && buffer_[next_ - 1] == CTRL_Z;
  int64_t size = Get_Size64();
  return size < 0 || position_ >= size;
}

bool TFile::End_Of_Line() {
  if (!need_open()) return true;
  if (!fill_buffer()) return true;
  char c = buffer_[next_ - 1];
  return is_line_end(c) || c == CTRL_Z;
}

// Corrects for unread bytes as drop_read_ahead does, but changes nothing.
int64_t TFile::Get_Position() const {
  int64_t position = position_;
  if (next_ >= 1 && next_ <= last_) position -= (last_ - next_ + 1);
  return position / record_size_;
}

int64_t TFile::Get_Size() {
  int64_t bytes = Get_Size64();
  return bytes < 0 ? -1 : bytes / record_size_;
}

void TFile::Seek(int64_t records) {
  if (!need_open()) return;
  if (records == -1) {
    // Goes to the end in bytes, not in whole records: with 10 bytes in records of 4 this gives 10,
    // while Seek_Record(2) gives 8.
    int64_t size = Get_Size64();
    if (size < 0) return;
    position_ = size;
    empty_buffer();
    line_text_.clear();
    error_ = {IO_RESULT_FACILITY, 0};
    return;
  }
  Seek_Record(records);
}

void TFile::Flush() {
  if (!need_open()) return;
  if (handle_ > 0) {
    device_->Flush(handle_);
    device_->Get_Error(error_);
  }
}

void TFile::Erase(std::string_view name) {
  if (!name.empty()) {
    device_->Erase(name);
  } else {
    if (volume_ || name_.empty()) {
      record_error({FILE_LAYER_FACILITY, FS_NOT_TEXT});
      return;
    }
    device_->Erase(name_);
  }
  device_->Get_Error(error_);
}

void TFile::Get_Name(std::string& name) {
  name.clear();
  if (!need_open()) return;
  if (volume_) {
    record_error({FILE_LAYER_FACILITY, FS_NOT_TEXT});
    return;
  }
  device_->Name(handle_, name);
  device_->Get_Error(error_);
}

bool TFile::Seek_End_Of_File() {
  if (!need_open() || !need_text()) return true;
  // Text left over from reading numbers still counts as unread.
  return line_text_.empty() && End_Of_File();
}

bool TFile::Line_Empty() {
  if (!need_open() || !need_text()) return true;
  return line_text_.empty();
}

// The destructor does not free the buffer, so the caller must keep it alive while the file uses
// it.
void TFile::Set_Buffer(char* buffer, int32_t size) {
  if (!buffer || size <= 0) {
    record_error({IO_RESULT_FACILITY, INVALID_FILE_ACCESS});
    return;
  }
  drop_read_ahead();
  buffer_ = buffer;
  buffer_size_ = size;
  // The empty marker depends on the new size. Going from 128 to 512 bytes would otherwise leave
  // next_ at 129 where 513 is expected, and read_line_text would refuse it.
  empty_buffer();
}

void TFile::Set_Extendable(bool flag) {
  extendable_ = flag;
  error_ = {FILE_LAYER_FACILITY, FS_SUCCESS};
}

// Can shrink the file but not grow it. position_ may then lie beyond the new end, where
// End_Of_File answers true.
void TFile::Truncate(int64_t records) {
  if (!need_open() || volume_) return;
  if (records < 0) records = 0;
  if (Get_Size() > records) {
    drop_read_ahead();
    device_->Set_Size(handle_, records * record_size_);
    device_->Get_Error(error_);
  }
}

const char* TFile::Type_Name() const { return "TFile"; }

int64_t TFile::Get_Size64() {
  if (!need_open()) return -1;
  // Relies on TDrive_Volume's own Get_Size, since the one in TFile would call back here without
  // end. A failure becomes -1 * record_size_, so callers must test for a negative size and not for
  // -1.
  if (volume_) return Get_Size() * record_size_;
  int64_t bytes = device_->File_Size(handle_);
  TError_Pair e;
  device_->Get_Error(e);
  if (e.Code != 0) error_ = e;
  return bytes;
}

void TFile::Set_Size64(int64_t bytes, TError_Pair& status) {
  if (!need_open()) {
    status = error_;
    return;
  }
  if (volume_ || bytes < 0) {
    record_error({FILE_LAYER_FACILITY, volume_ ? FS_NOT_TEXT : FS_PAST_END});
    status = error_;
    return;
  }
  drop_read_ahead();
  device_->Set_Size(handle_, bytes);
  device_->Get_Error(error_);
  status = error_;
}

// ---- drive volumes ----

TDrive_Volume::TDrive_Volume(TFile_System* device) : TFile(device, 0, SECTOR_SIZE) {
  volume_ = true;
}

const char* TDrive_Volume::Type_Name() const { return "TBlock_Device"; }

// Looks at the first two characters and ignores the rest. "c:" gives 'C' and drive_ 67 - 64 = 3. A
// refused name changes nothing but error_.
void TDrive_Volume::Open(std::string_view name) {
  if (name.size() < 2 || name[1] != ':') {
    record_error({FILE_LAYER_FACILITY, FS_NO_COLON});
    return;
  }
  char letter = name[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  std::string root = std::string(1, letter) + ":\\";
  if (letter < 'A' || letter > 'Z' || !platform::directory_exists(root)) {
    record_error({FILE_LAYER_FACILITY, FS_BAD_DRIVE});
    return;
  }
  drive_ = letter - 64;
  root_ = root;
  name_ = std::string(1, letter) + ":";
  handle_ = -1;  // open, but no entry of a device's table
  error_ = {FILE_LAYER_FACILITY, FS_SUCCESS};
}

int64_t TDrive_Volume::Drive_Size() {
  if (drive_ == 0 || !device_) return -1;
  return device_->Disk_Size(root_);
}

int64_t TDrive_Volume::Get_Size() {
  if (!need_open()) return -1;
  int64_t bytes = Drive_Size();
  return bytes < 0 ? -1 : bytes / record_size_;
}

// ---- the debug companion ----

TFile_Debugger::TFile_Debugger(TFile* file) : file_(file) {}

// Must match the cases 0 to 7 in Child.
int32_t TFile_Debugger::Child_Count() { return 8; }

TDebug_Interface* TFile_Debugger::Child(int32_t index) {
  if (!file_) return nullptr;
  switch (index) {
    case 0: scratch_ = std::string("Extendable = ") + Bool_Text(file_->Extendable()); break;
    case 1: scratch_ = "File_Mode = " + Open_Mode_Text(file_->Mode()); break;
    case 2: scratch_ = std::string("File_Type = ") + file_->Type_Name(); break;
    case 3:
      scratch_ = "IO_Error = " + Number_Text(file_->Error().Facility) + ", " +
                 Number_Text(file_->Error().Code);
      break;
    case 4: scratch_ = "Name = \"" + file_->File_Name() + "\""; break;
    case 5: scratch_ = "Record_Size = " + Number_Text(file_->Get_Record_Size()); break;
    case 6: {
      scratch_ = "Text_Buffer = \"";
      const char* bytes = file_->Buffer_Bytes();
      const int32_t n = std::min<int32_t>(TFile::BUFFER_SIZE, file_->Buffer_Size());
      for (int32_t i = 0; i < n; ++i) {
        // The cast keeps bytes above 127 from turning negative; unprintable ones show as dots.
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        scratch_ += (c >= 32 && c <= 126) ? static_cast<char>(c) : '.';
      }
      scratch_ += '"';
      break;
    }
    case 7: scratch_ = std::string("Text_File = ") + Bool_Text(file_->Text_File()); break;
    default: return nullptr;
  }
  auto* node = new TText_Debugger();
  // The node copies the text, so the next call can reuse scratch_.
  node->Set_Text(scratch_.c_str());
  return node;
}

}  // namespace foundation
