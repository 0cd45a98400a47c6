// What the settings tests share to act as other users: their ids, files and
// links handed to them, and a child process that runs as one of them. Tests
// only; changing users needs root, and a test without it skips.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace quillmark::test_users {

struct Ids {
  uid_t uid;
  gid_t gid;
};

inline const Ids kRoot{0, 0};

// A user with no entry in the password file, neither root nor nobody: a
// third user, for what two ordinary users do to each other.
inline const Ids kThirdUser{54321, 54321};

// The ids of the unprivileged user, when the tests run as root.
inline std::optional<Ids> NobodyWhenRoot() {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* user = ::getpwnam("nobody");
  const group* group = ::getgrnam("nogroup");
  if (user == nullptr) return std::nullopt;
  return Ids{user->pw_uid, group != nullptr ? group->gr_gid : user->pw_gid};
}

inline void ChangeOwner(const std::string& path, Ids ids) {
  ASSERT_EQ(::lchown(path.c_str(), ids.uid, ids.gid), 0) << path;
}

// A link at `link` to `to`, owned by `owner`.
inline void Link(const std::string& to, const std::string& link, Ids owner) {
  ASSERT_EQ(::symlink(to.c_str(), link.c_str()), 0) << link;
  ChangeOwner(link, owner);
}

// In a child process: drops every id to `ids`.
inline bool BecomeUser(Ids ids) {
  return ::setgroups(0, nullptr) == 0 &&
         ::setresgid(ids.gid, ids.gid, ids.gid) == 0 &&
         ::setresuid(ids.uid, ids.uid, ids.uid) == 0;
}

// Runs `body` in a child process and gives its exit status; a child that
// blocks is stopped by a watchdog and counts as failed.
inline int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace quillmark::test_users
