// The arena that names every text of a token list with 32-bit references: texts it only views
// and copies it keeps, both read back through their references, and what happens when the
// references run out.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Error.h"
#include "tokenizer/TextArena.h"

namespace {

String Numbered(size_t length, size_t seed) {
  String text(length, u' ');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(u'a' + (i * 7 + seed) % 26);
  return text;
}

StringView Read(const TextArena& arena, uint32_t ref, size_t length) { return {arena.At(ref), length}; }

TEST(TextArena, ViewsAndCopiesReadBackThroughTheirReferences) {
  TextArena arena;
  // Short and long texts, viewed and stored in turn; lengths around the page and chunk sizes.
  const std::vector<size_t> lengths = {1, 5, 1023, 1024, 1025, 3000, 4097, 16384, 40000, 2};
  std::vector<String> sources;
  for (size_t i = 0; i < lengths.size(); ++i) sources.push_back(Numbered(lengths[i], i));
  std::vector<uint32_t> viewed, stored;
  for (const String& text : sources) {
    viewed.push_back(arena.View(text));
    stored.push_back(arena.Store(text));
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    const StringView view = Read(arena, viewed[i], sources[i].size());
    EXPECT_EQ(view.data(), sources[i].data()) << "a view shows the caller's characters, " << i;
    const StringView copy = Read(arena, stored[i], sources[i].size());
    EXPECT_NE(copy.data(), sources[i].data()) << i;
    EXPECT_EQ(copy, sources[i]) << i;
    // Every character of a text has the reference of the first plus its position.
    for (size_t k = 0; k < sources[i].size(); k += 511)
      EXPECT_EQ(arena.At(stored[i] + static_cast<uint32_t>(k)), copy.data() + k) << i << " at " << k;
  }
  EXPECT_EQ(arena.View({}), 0u);
  EXPECT_EQ(arena.Store({}), 0u);
}

TEST(TextArena, RunningOutOfReferencesIsAnError) {
  // Viewing costs no copy: one text of 2^20 characters viewed 4096 times takes all 2^32 references.
  TextArena arena;
  const String text(size_t(1) << 20, u'x');
  uint32_t last = 0;
  for (int i = 0; i < 4096; ++i) last = arena.View(text);
  EXPECT_EQ(last, uint32_t(4095) << 20);
  EXPECT_EQ(arena.At(last + 17), text.data() + 17);
  EXPECT_THROW(arena.View(text), TalvexError);
  EXPECT_THROW(arena.Store(u"y"), TalvexError);
}

}  // namespace
