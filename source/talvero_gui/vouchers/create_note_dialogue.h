#pragma once
// The editor of a note that becomes a voucher file: the typed text is written as a PDF
// document, which the caller then attaches like any other voucher file.

#include "ui_toolkit/windows/dialogue_window.h"

#include <filesystem>

class Fl_Text_Buffer;
class Fl_Text_Editor;

namespace valnor {

class Create_note_dialogue : public Dialogue_window {
public:
  // The note's file goes to result, which stays empty unless a note was written in full.
  explicit Create_note_dialogue(std::filesystem::path& result);
  ~Create_note_dialogue() override;

  // "&Gem notat": an empty text is told and writes nothing; a note that cannot be written is
  // told with the reason. The dialogue closes in every case.
  void save_note();

  Fl_Text_Editor& editor() const { return *editor_; }

private:
  std::filesystem::path& result_;
  Fl_Text_Buffer& buffer_;
  Fl_Text_Editor* editor_ = nullptr;
};

// Runs the dialogue modally; the note's file, or an empty path when none was written.
std::filesystem::path run_create_note_dialogue();

}  // namespace valnor
