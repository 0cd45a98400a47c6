// A process killed at any moment of a save leaves a settings file that holds
// the table and options before the save entirely or those after it entirely,
// and the next successful save removes what the killed ones left behind.
// Two processes saving at the same instant both succeed, each whole, also
// when each is process 1 of a container of its own.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX kill()
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "settings/settings.h"
#include "testsupport/temp_folder.h"
#include "text/cp932.h"
#include "text/user_error.h"

namespace quillmark {
namespace {

using test_support::TempFolder;

// A saver's exit status when the system refused it a PID namespace.
constexpr int kNoNamespace = 77;

struct Saved {
  DataTable table;
  SettingsRecord record;
};

Saved Variant(const std::string& label, const std::string& value_suffix) {
  Saved saved;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    saved.table.TableCell(0, row, label + std::to_string(row));
    saved.table.TableCell(1, row, std::to_string(row) + value_suffix);
  }
  return saved;
}

// Two saves that differ in every one of the 110 entries.
std::pair<Saved, Saved> TwoSaves() {
  Saved a = Variant("a", "");
  a.record.FontName = "A font";
  Saved b = Variant("b-label-", ".5");
  b.record = {Utf8ToCp932("■"),
              false,
              true,
              true,
              Utf8ToCp932("円"),
              false,
              123,
              14,
              "2.5",
              Utf8ToCp932("ＭＳ ゴシック")};
  return {std::move(a), std::move(b)};
}

using Entry = std::pair<std::string, std::string>;  // section, key

std::vector<Entry> AllEntries() {
  namespace k = settings_keys;
  std::vector<Entry> entries;
  for (int row = 1; row <= DataTable::kLastRow; ++row) {
    entries.emplace_back(k::TableSection(), std::to_string(row) + ",0");
    entries.emplace_back(k::TableSection(), std::to_string(row) + ",1");
  }
  for (const std::string* key :
       {&k::Material(), &k::WriteNum(), &k::WriteUnit(), &k::AsHtml(),
        &k::Unit(), &k::AutoScale(), &k::Width(), &k::FontSize(), &k::Scale(),
        &k::FontName()}) {
    entries.emplace_back(k::SettingSection(), *key);
  }
  return entries;
}

// The value of every entry of the file at `path`.
std::vector<std::string> StoredValues(const std::string& path) {
  const SettingsStore store(path);
  std::vector<std::string> values;
  for (const auto& [section, key] : AllEntries()) {
    values.push_back(store.ReadText(section, key, "(missing)"));
  }
  return values;
}

// The value of every entry as a save of `saved` leaves it.
std::vector<std::string> ValuesOf(const Saved& saved, const std::string& path) {
  SaveSettings(path, saved.table, saved.record);
  return StoredValues(path);
}

// Saves a and b in turn until killed, writing one byte to `done` after each
// save it finished, so that the parent knows which save a kill lands in.
[[noreturn]] void SaveForever(const std::string& path, const Saved& a,
                              const Saved& b, int done) {
  try {
    for (int n = 0;; ++n) {
      const Saved& saved = n % 2 == 0 ? a : b;
      SaveSettings(path, saved.table, saved.record);
      if (::write(done, "s", 1) != 1) ::_exit(4);
    }
  } catch (...) {
    ::_exit(3);
  }
}

TEST(SettingsCrash, AKilledSaveLeavesTheOldOrTheNewSaveWhole) {
  TempFolder folder;
  const std::string path = folder.File("Quillmark.INI");
  const auto [a, b] = TwoSaves();
  const std::vector<std::string> b_values = ValuesOf(b, path);
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> a_values = ValuesOf(a, path);
  const auto one_save = std::chrono::steady_clock::now() - start;

  // Each kill waits for 0, 1 or 2 finished saves of its child (a, then b),
  // then lands at a random moment of the save under way, at most one save's
  // time later: so kills hit each save at every stage, and both a file left
  // as a and one left as b come up, however fast or slow the disk is.
  using std::chrono::microseconds;
  std::mt19937 random(1110);
  std::uniform_int_distribution<long> delay_us(
      0, std::chrono::duration_cast<microseconds>(one_save).count());
  int whole_a = 0, whole_b = 0, kills_leaving_a_temporary = 0;
  for (int kill = 0; kill < 300; ++kill) {
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(done[0]);
      SaveForever(path, a, b, done[1]);
    }
    ::close(done[1]);
    char byte;
    for (int finished = 0; finished < kill % 3; ++finished) {
      ASSERT_EQ(::read(done[0], &byte, 1), 1) << "the saving child stopped";
    }
    std::this_thread::sleep_for(microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(done[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

    const std::vector<std::string> values = StoredValues(path);
    ASSERT_TRUE(values == a_values || values == b_values)
        << "kill " << kill << " left a file that is neither save";
    whole_a += values == a_values;
    whole_b += values == b_values;
    kills_leaving_a_temporary += folder.Names().size() > 1;
  }
  EXPECT_GT(whole_a, 0);
  EXPECT_GT(whole_b, 0);
  RecordProperty("kills_leaving_a_temporary", kills_leaving_a_temporary);

  // The temporaries of every kill so far go with the next save.
  SaveSettings(path, a.table, a.record);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"Quillmark.INI"});
}

// Runs `body` in a child process; with `own_pid_namespace`, in a PID
// namespace of its own, where it is process 1 as in a container. False when
// the system refuses the namespace.
bool StartSaver(bool own_pid_namespace, const std::function<int()>& body,
                pid_t& child) {
  child = ::fork();
  if (child < 0) return false;
  if (child > 0) return true;
  if (!own_pid_namespace) ::_exit(body());
  if (::unshare(CLONE_NEWPID) != 0) ::_exit(kNoNamespace);
  const pid_t first = ::fork();
  if (first == 0) ::_exit(::getpid() == 1 ? body() : kNoNamespace);
  int status = 0;
  ::waitpid(first, &status, 0);
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
}

// Each of two programs closing at once saves the same file 100 times, both
// released by one write to a shared pipe before every round. One save is
// small and one about 1 MB, so the small one ends while the large one still
// writes its temporary, the moment a save that took the other's temporary
// for a leftover would remove it. Every save must succeed, and after each
// round the file is one of the two saves whole, with nothing beside it.
// Saved from two PID namespaces, both programs are process 1.
void SaveTogether(bool own_pid_namespaces) {
  TempFolder folder;
  const std::string path = folder.File("Quillmark.INI");
  const Saved a = Variant("a", "");
  const Saved b = Variant(std::string(20000, 'b'), ".5");
  const std::vector<std::string> b_values = ValuesOf(b, path);
  const std::vector<std::string> a_values = ValuesOf(a, path);
  constexpr int kRounds = 100;

  int go[2], done[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(done), 0);
  std::vector<pid_t> children;
  for (const Saved* saved : {&a, &b}) {
    pid_t child = 0;
    ASSERT_TRUE(StartSaver(
        own_pid_namespaces,
        [&] {
          char byte;
          for (int round = 0; round < kRounds; ++round) {
            if (::read(go[0], &byte, 1) != 1) return 2;
            char outcome = 'y';
            try {
              SaveSettings(path, saved->table, saved->record);
            } catch (const UserError&) {
              outcome = 'n';
            }
            if (::write(done[1], &outcome, 1) != 1) return 2;
          }
          return 0;
        },
        child));
    children.push_back(child);
  }
  // Only the savers hold these ends, so a read finds the end of the pipe
  // once both have stopped, as savers refused a namespace do at once.
  ::close(go[0]);
  ::close(done[1]);
  const auto saver_statuses = [&] {
    ::close(go[1]);
    ::close(done[0]);
    std::vector<int> statuses;
    for (const pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
  };
  int failed_saves = 0, rounds_with_a = 0, rounds_with_b = 0;
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    for (int save = 0; save < 2; ++save) {
      char outcome;
      if (::read(done[0], &outcome, 1) != 1) {
        const std::vector<int> statuses = saver_statuses();
        if (std::count(statuses.begin(), statuses.end(), kNoNamespace) > 0) {
          GTEST_SKIP() << "no PID namespace: needs root";
        }
        FAIL() << "a saving child stopped";
      }
      failed_saves += outcome != 'y';
    }
    const std::vector<std::string> values = StoredValues(path);
    ASSERT_TRUE(values == a_values || values == b_values)
        << "round " << round << " left a file that is neither save";
    rounds_with_a += values == a_values;
    rounds_with_b += values == b_values;
    EXPECT_EQ(folder.Names(), std::set<std::string>{"Quillmark.INI"})
        << "round " << round;
  }
  for (const int status : saver_statuses()) EXPECT_EQ(status, 0);
  EXPECT_EQ(failed_saves, 0) << "of " << 2 * kRounds << " saves";
  ::testing::Test::RecordProperty("rounds_ending_with_a", rounds_with_a);
  ::testing::Test::RecordProperty("rounds_ending_with_b", rounds_with_b);
}

TEST(SettingsConcurrency, TwoProcessesSavingAtTheSameInstantBothSucceed) {
  SaveTogether(false);
}

TEST(SettingsConcurrency, TwoContainersSavingAtTheSameInstantBothSucceed) {
  SaveTogether(true);
}

}  // namespace
}  // namespace quillmark
