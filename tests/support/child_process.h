// Code run in a child process: as another user, for tests of permissions
// (the tests run as root, and root ignores them), or to be ended by a signal.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace zz::test {

// The unprivileged user and group of most systems.
inline constexpr uid_t Nobody_Uid = 65534;
inline constexpr gid_t Nobody_Gid = 65534;

// How a child ended.
struct Child_Result {
  bool started = false;  // false: the child could not be made (or take its identity)
  int signal = 0;        // the signal that ended it, or 0
  std::string report;    // what the body returned; empty for "all as expected"
};

// True when this process may take other identities (it runs as root).
bool Can_Change_User();

// Runs body in a forked child, as this user. The body reports what went wrong
// (empty when nothing did); it must not use the test framework's assertions.
Child_Result Run_In_Child(const std::function<std::string()>& body);

// Runs body in a forked child as the user uid, with gid as its group and
// only supplementary group. REQUIRES: Can_Change_User().
Child_Result Run_As_User(uid_t uid, gid_t gid, const std::function<std::string()>& body);

}  // namespace zz::test
