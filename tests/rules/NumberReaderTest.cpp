// The saved states' number reader reads what a stream's `>>` reads, word for word.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Printable.h"
#include "rules/NumberReader.h"

namespace {

// The numbers `>>` gets before it stops (the readers of saved states stop at the first that
// fails).
template <class Int>
std::string ByStream(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (Int v; in >> v;) out += std::to_string(v) + ",";
  return out;
}
template <class Int>
std::string ByReader(const std::string& text) {
  rules::NumberReader in(text);
  std::string out;
  for (Int v; in.Next(v);) out += std::to_string(v) + ",";
  return out;
}

TEST(NumberReaderTest, ReadsAsAStreamDoes) {
  const std::vector<std::string> cases = {
      "",    "  ",  "1 2 3", "\t7\n-3\r\n+5 ",        "12abc", "99 x 3", "-",  "+",
      "--1", "1-2", "007",   "2147483647 2147483648", "1e3 4", " 0 ",    "-0", "\v\f8",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(engine::Printable(text));
    EXPECT_EQ(ByReader<int>(text), ByStream<int>(text));
    EXPECT_EQ(ByReader<int64_t>(text), ByStream<long long>(text));
  }
  // After the numbers a state holds, anything but white space is damage.
  for (auto [text, end] :
       {std::pair{"1 2 \n", true}, {"1 2 x", false}, {"1 2abc", false}, {"1 2", true}}) {
    rules::NumberReader in(text);
    int a = 0, b = 0;
    ASSERT_TRUE(in.Next(a) && in.Next(b)) << text;
    EXPECT_EQ(in.AtEnd(), end) << text;
  }
}

TEST(PrintableTest, ShortNumberAndWordsAsAStreamWritesAndReadsThem) {
  for (double v : {0.0, 0.5, 12.0, 1.0 / 60, 1e6, 123456789.0, -2.25, 0.1 * 3})
    EXPECT_EQ(engine::ShortNumber(v), (std::ostringstream() << v).str()) << v;
  for (const std::string text : {"", " a  bc\td\n", "x", "  ", "a\r\nb"}) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    EXPECT_EQ(engine::Words(text), words) << engine::Printable(text);
  }
}

}  // namespace
