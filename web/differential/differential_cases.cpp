// The cases scripts/differential runs in the native build and under node,
// whose outputs must agree byte for byte: quillmark-chart's whole run
// (RunCli) on seeded random tables and option sets, the legend's number
// format on random and halfway doubles, and the code page 932 conversions
// on every code. The cases come from an integer generator of its own, so
// both builds make the same ones.
//
// Usage: differential_cases charts FIRST_SEED COUNT
//          one line per case: its seed, its exit status and a digest of
//          the case, its output and its error output
//        differential_cases show SEED
//          that case in full: arguments, input, status, output, errors
//        differential_cases numbers SEED COUNT
//          one line per double: its bits and NumberToText of it
//        differential_cases conversions
//          one digest per 4096 codes of both conversions
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart.h"
#include "chart/number.h"
#include "cli/run.h"
#include "text/cp932.h"
#include "text/utf8.h"

namespace quillmark {
namespace {

// splitmix64: the same numbers from the same seed on every target.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15U);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9U;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBU;
    return z ^ (z >> 31);
  }
  // 0 to n - 1. REQUIRES: n > 0.
  int Below(int n) { return static_cast<int>(Next() % unsigned(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  template <class T>
  const T& Pick(const std::vector<T>& choices) {
    return choices[static_cast<std::size_t>(Below(int(choices.size())))];
  }

 private:
  std::uint64_t state_;
};

// FNV-1a, 64 bits.
class Digest {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 0x100000001B3U;
    }
    hash_ = (hash_ ^ 0xFF) * 0x100000001B3U;  // ends the piece
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325U;
};

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(value));
  return text;
}

// --- Charts
// --------------------------------------------------------------------

// Label pieces: ASCII, full-width kanji and kana, half-width katakana, and
// characters code page 932 has no form for.
const std::vector<std::string> kLabelPieces = {
    "A", "B", "Row", "東京", "大阪府", "りんご", "ﾃｽﾄ", "ｶﾀｶﾅ",
    "ｰ", "€", "😀",   "한글", "Ａ",     "ー",     "表",  "～",
    "①", "Ⅱ", "髙",  "_",    "?",      "\\",     "ソ",  "能"};
// Pieces that cut a field unless it is quoted.
const std::vector<std::string> kQuotedPieces = {"x y", "a,b", "q\"\"", "\tt",
                                                " "};

// Values that land on or next to the edges of the scale: whole bars,
// halves and the steps of the legend's two digits.
const std::vector<std::string> kEdgeValues = {
    "1365.5", "2731",
    "0.5",    "1.25",
    "0.29",   "3.35",
    "99.99",  "100",
    "1e15",   "1e-4",
    "0.125",  "12.5",
    "0.0001", "999999999999999",
    "5e-324", "1e-300",
    "1e300",  "1.7976931348623157e308",
    "1e309",  "-0",
    "0",      "0.",
    ".",      "-.",
    "00012",  " 12 ",
    "+5",     "1e",
    "7E+2",   "2.5e-3"};

const std::vector<std::string> kNotNumbers = {"abc",  "1,5", "１５",  "1 2",
                                              "0x10", "--1", "1e5000"};

std::string Integer(Random& random, int low, int high) {
  return std::to_string(low + random.Below(high - low + 1));
}

// Each draw is a statement of its own: the order in which the operands of
// one expression are evaluated differs between the compilers.
std::string Value(Random& random) {
  const std::string sign = random.OneIn(4) ? "-" : "";
  switch (random.Below(10)) {
    case 0:
      return sign + Integer(random, 0, 1000);
    case 1:
    case 2: {
      const std::string whole = Integer(random, 0, 300);
      return sign + whole + "." + Integer(random, 0, 999);
    }
    case 3: {
      const std::string first = Integer(random, 1, 9);
      const std::string rest = Integer(random, 0, 99);
      const std::string e = random.OneIn(2) ? "e" : "E";
      return sign + first + "." + rest + e + Integer(random, -320, 320);
    }
    case 4:
      return sign + random.Pick(kEdgeValues);
    case 5:
      return random.OneIn(30) ? random.Pick(kNotNumbers)
                              : Integer(random, 1, 99);
    default:
      return Integer(random, 1, 99);
  }
}

// A label that is one field: a quoted one may hold commas and blanks, an
// unquoted one is not empty where blanks separate the fields.
std::string Label(Random& random, bool blank_separated) {
  const bool quoted = random.OneIn(8);
  std::string label;
  for (int pieces = random.Below(4); pieces > 0; --pieces) {
    label += quoted && random.OneIn(3) ? random.Pick(kQuotedPieces)
                                       : random.Pick(kLabelPieces);
  }
  if (quoted) return "\"" + label + "\"";
  return label.empty() && blank_separated ? "A" : label;
}

std::string Table(Random& random) {
  if (random.OneIn(100)) return random.OneIn(2) ? "" : "only\n";
  const std::string separator = random.Pick<std::string>({",", "\t", " "});
  const std::string line_end = random.Pick<std::string>({"\n", "\r\n", "\r"});
  const int rows =
      random.OneIn(10) ? 1 + random.Below(60) : 1 + random.Below(12);
  std::string text;
  for (int row = 0; row < rows; ++row) {
    text += Label(random, separator != ",");
    text += separator;
    text += Value(random);
    text += line_end;
  }
  return text;
}

struct ChartCase {
  std::vector<std::string> args;
  std::string input;
};

ChartCase MakeChartCase(std::uint64_t seed) {
  Random random(seed);
  ChartCase c;
  // The halfway case of a manual scale, now and then, as it is and
  // around.
  if (random.OneIn(100)) {
    c.args = {"--scale",
              random.Pick<std::string>({"2731", "2730.9", "2731.1"})};
    c.input =
        "A," + random.Pick<std::string>({"1365.5", "1365.4", "1365.6"}) + "\n";
    if (random.OneIn(2)) c.args.emplace_back("--no-number");
    return c;
  }
  c.input = Table(random);
  auto& args = c.args;
  if (!random.OneIn(3)) {
    args.insert(args.end(),
                {"--material",
                 random.Pick<std::string>({"*", "■", "#", "ab", "=-", "_", "〓",
                                           "ﾊ", "", " ", "€", "__"})});
  }
  if (random.OneIn(3)) {
    args.insert(args.end(),
                {"--scale", random.Pick<std::string>(
                                {"1", "0.5", "2", "3", "10", "0.001", "1e-300",
                                 "1e300", "1e-5", "7.5", "100000", "0", "abc",
                                 "-2", "2731", "0.3\n5"})});
  }
  if (random.OneIn(2)) {
    args.insert(args.end(),
                {"--width", random.Pick<std::string>(
                                {"-5", "0", "1", "10", "20", "40", "70", "100",
                                 "200", "1000", "10000", "20000"})});
  }
  if (random.OneIn(4)) args.emplace_back("--no-number");
  if (random.OneIn(3)) args.emplace_back("--with-unit");
  if (random.OneIn(3)) {
    args.insert(
        args.end(),
        {"--unit", random.Pick<std::string>({"%", "円", "", "kg", "個"})});
  }
  if (random.OneIn(5)) args.emplace_back("--html");
  if (random.OneIn(100)) {
    args.emplace_back(random.Pick<std::string>({"--bogus", "--width=x", "-"}));
  }
  if (random.OneIn(10)) {
    // The whole run in code page 932: the input and the option texts.
    for (std::string& arg : args) arg = Utf8ToCp932(arg);
    c.input = Utf8ToCp932(c.input);
    args.insert(args.end(), {"--encoding", "cp932"});
  }
  return c;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome Run(const ChartCase& c) {
  std::istringstream in(c.input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCli(c.args, in, out, err);
  return {status, out.str(), err.str()};
}

int Charts(std::uint64_t first_seed, std::uint64_t count) {
  for (std::uint64_t seed = first_seed; seed < first_seed + count; ++seed) {
    const ChartCase c = MakeChartCase(seed);
    const Outcome outcome = Run(c);
    // The case itself too: the same digest then also shows that both
    // builds made the same case.
    Digest digest;
    for (const std::string& arg : c.args) digest.Add(arg);
    digest.Add(c.input);
    digest.Add(outcome.out);
    digest.Add(outcome.err);
    std::cout << seed << ' ' << outcome.status << ' ' << Hex(digest.Value())
              << '\n';
  }
  return 0;
}

int Show(std::uint64_t seed) {
  const ChartCase c = MakeChartCase(seed);
  const Outcome outcome = Run(c);
  std::cout << "seed " << seed << "\narguments:";
  for (const std::string& arg : c.args) std::cout << " [" << arg << ']';
  std::cout << "\n--- input\n"
            << c.input << "\n--- status " << outcome.status << "\n--- output\n"
            << outcome.out << "--- errors\n"
            << outcome.err;
  return 0;
}

// --- Numbers
// -------------------------------------------------------------------

// M / 2^j with an odd M for which M × 5^j has 16 digits: a double whose
// exact decimal has 16 significant digits ending in 5, so that 15 digits
// lie exactly halfway between two.
double Halfway(Random& random) {
  const int j = 1 + random.Below(22);
  std::uint64_t five_to_j = 1;
  for (int i = 0; i < j; ++i) five_to_j *= 5;
  const std::uint64_t low =
      (1'000'000'000'000'000U + five_to_j - 1) / five_to_j;
  const std::uint64_t high = 9'999'999'999'999'999U / five_to_j;
  std::uint64_t m = low + random.Next() % (high - low + 1);
  if (m % 2 == 0) m = m + 1 <= high ? m + 1 : m - 1;
  return std::ldexp(static_cast<double>(m), -j);
}

double RandomDouble(Random& random) {
  switch (random.Below(4)) {
    case 0:
      return Halfway(random);
    case 1: {
      // Next to a halfway double.
      const double halfway = Halfway(random);
      return std::nextafter(halfway, random.OneIn(2) ? 0.0 : 1e300);
    }
    case 2: {
      const auto digits = static_cast<double>(random.Next() % 100000);
      return TruncateDigits(digits / std::pow(10.0, random.Below(12)), 2);
    }
    default: {
      double x = 0;
      do {
        const std::uint64_t bits = random.Next();
        std::memcpy(&x, &bits, sizeof x);
      } while (!std::isfinite(x));
      return x;
    }
  }
}

int Numbers(std::uint64_t seed, std::uint64_t count) {
  Random random(seed);
  for (std::uint64_t i = 0; i < count; ++i) {
    const double x = RandomDouble(random);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    std::cout << Hex(bits) << ' ' << NumberToText(x) << '\n';
  }
  return 0;
}

// --- Conversions
// ---------------------------------------------------------------

int Conversions() {
  constexpr char32_t kBlock = 4096;
  for (char32_t first = 0; first <= 0x10FFFF; first += kBlock) {
    Digest digest;
    for (char32_t code_point = first; code_point < first + kBlock;
         ++code_point) {
      if (code_point >= 0xD800 && code_point < 0xE000) continue;
      std::string utf8 = "a";
      AppendUtf8(code_point, utf8);
      digest.Add(Utf8ToCp932(utf8 + "b"));
    }
    std::cout << "U+" << Hex(first).substr(10) << ' ' << Hex(digest.Value())
              << '\n';
  }
  for (int lead = 0; lead < 256; ++lead) {
    Digest digest;
    digest.Add(Cp932ToUtf8(std::string(1, static_cast<char>(lead))));
    for (int trail = 0; trail < 256; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      digest.Add(Cp932ToUtf8("a" + pair + "\x81"));
    }
    std::cout << "0x" << Hex(lead).substr(14) << ' ' << Hex(digest.Value())
              << '\n';
  }
  return 0;
}

std::uint64_t Number(const char* text) {
  return std::strtoull(text, nullptr, 10);
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  using namespace quillmark;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "charts" && argc == 4)
    return Charts(Number(argv[2]), Number(argv[3]));
  if (mode == "show" && argc == 3) return Show(Number(argv[2]));
  if (mode == "numbers" && argc == 4)
    return Numbers(Number(argv[2]), Number(argv[3]));
  if (mode == "conversions" && argc == 2) return Conversions();
  std::cerr << "usage: differential_cases charts FIRST_SEED COUNT | show SEED |"
               " numbers SEED COUNT | conversions\n";
  return 2;
}
