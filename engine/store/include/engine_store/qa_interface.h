#pragma once
// Questions and answers: the question of a key of a work (section 45, a string table keyed by the
// question's key) and the user's answer to it, kept in the work's archive companion.
#include <cstdint>
#include <memory>
#include <string>

#include "engine_store/kar_interface.h"
#include "kvutil/uec.h"

class Tqa_interface {
 public:
  Tqa_interface(const Treference_work& work, uint32_t key);

  // The question, fetched from the work once.
  const std::string& question();
  // The answer, "" when there is none (reading never makes the companion).
  std::string answer();
  // Stores the answer with its zero, making the companion when needed; {0, 0} when stored,
  // else the error pair of the failure.
  TUEC set_answer(const std::string& text);
  bool is_writable() const { return true; }
  // False only when the companion's symbol "SEPARATE_QA" holds "FALSE" (any case).
  bool separate_question_and_answer();

  uint32_t index() const { return _index; }
  Tkar_interface& companion() { return *_jar; }

 private:
  uint32_t _index;
  std::string _question;
  Treference_work _reference_work;
  std::unique_ptr<Tkar_interface> _jar;
};
