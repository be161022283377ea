#pragma once
// Names of parameterised tests, and how a failure shows their case, taken from the cases' own
// name field.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace pages_test {

// A case type opts in with: void PrintTo(const Case& c, std::ostream* out) { PrintCaseName(c, out);
// }
template <typename Case>
void PrintCaseName(const Case& c, std::ostream* out) {
  *out << c.name;
}

template <typename Case>
std::string CaseNameOf(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

}  // namespace pages_test
