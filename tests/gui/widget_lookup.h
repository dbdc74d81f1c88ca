// Finding a window's parts by their object names in GUI tests.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

namespace zz::test {

// The child of window named name; fails the test (and gives null) when there
// is none.
template <typename T>
T* Child(const QWidget& window, const char* name) {
  auto* child = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

}  // namespace zz::test
