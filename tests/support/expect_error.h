#pragma once
// What an action throws, for tests that assert an error's type and its exact message.

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace valnor::testing {

// The message of the Error (or a kind of it) that the action throws. Nothing thrown, or an
// error of another type, is a test failure and gives "".
template <class Error, class Action>
std::string message_of(Action&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    if (dynamic_cast<const Error*>(&error)) return error.what();
    ADD_FAILURE() << "wrong error type " << typeid(error).name() << ": " << error.what();
    return {};
  }
  ADD_FAILURE() << "nothing was thrown";
  return {};
}

// Expects the action to throw Error (or a kind of it) with exactly the expected text.
template <class Error, class Action>
void expect_error(Action&& action, const std::string& expected) {
  EXPECT_EQ(message_of<Error>(action), expected);
}

template <class Action>
void expect_runtime_error(Action&& action, const std::string& expected) {
  expect_error<std::runtime_error>(action, expected);
}

// The error that the action throws: its exact dynamic type's name and its message; "nothing"
// and "" when it throws none.
struct Thrown {
  std::string type;
  std::string message;
};

template <class Action>
Thrown thrown_by(Action&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return {typeid(error).name(), error.what()};
  }
  return {"nothing", ""};
}

}  // namespace valnor::testing
