/*
 * Forks a child that takes an identity, runs the body and writes its returned text to a pipe; the
 * parent reads the pipe to its end, then waits for the child. Started stays false when the pipe,
 * the fork or the identity change fails, and an exception in the body becomes its report.
 */
#include "support/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace zz::test {

namespace {

// Exit code meaning the identity change failed.
constexpr int Identity_Failed = 125;

Child_Result Run(const std::function<bool()>& become, const std::function<std::string()>& body) {
  Child_Result result;
  int report[2];
  if (::pipe(report) != 0) return result;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return result;
  }
  if (child == 0) {
    ::close(report[0]);
    if (!become()) ::_exit(Identity_Failed);
    std::string text;
    try {
      text = body();
    } catch (const std::exception& error) {
      text = std::string("exception: ") + error.what();
    } catch (...) {
      text = "unknown exception";
    }
    // Loops over partial writes; a failed write leaves the report cut short.
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(report[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);  // no destructors, no handlers of the test process
  }
  ::close(report[1]);
  // The parent has closed its write end, so read sees end of file once the child has exited.
  char buffer[4096];
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) {
    result.report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(report[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == Identity_Failed) return result;
  result.started = true;
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace

bool Can_Change_User() { return ::geteuid() == 0; }

Child_Result Run_In_Child(const std::function<std::string()>& body) {
  return Run([] { return true; }, body);
}

Child_Result Run_As_User(uid_t uid, gid_t gid, const std::function<std::string()>& body) {
  return Run(
      [uid, gid] {
        // Groups first and user last: once setresuid drops root, the group calls would fail.
        return ::setgroups(1, &gid) == 0 && ::setresgid(gid, gid, gid) == 0 &&
               ::setresuid(uid, uid, uid) == 0;
      },
      body);
}

}  // namespace zz::test
