#pragma once
// A refusal of what was typed into a dialogue, naming the field it is about, which takes the
// keyboard back after the message.

#include <stdexcept>
#include <string>

namespace valnor {

template <class Field>
class Field_refusal : public std::runtime_error {
public:
  Field_refusal(Field field, const std::string& message) : std::runtime_error(message), field_(field) {}
  Field field() const { return field_; }

private:
  Field field_;
};

}  // namespace valnor
