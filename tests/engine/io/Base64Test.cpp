// Strict base64: accepted spellings and rejected ones.
#include <gtest/gtest.h>

#include "engine/io/Base64.h"

namespace {

// Holds a decoder to strict base64: whitespace and absent padding are accepted, anything else
// irregular yields no value. Empty text succeeds with zero bytes, which keeps it distinct from
// failure.
TEST(Base64Test, DecodesPaddedUnpaddedAndSpacedText) {
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"", {}},
        {"TWFu", {'M', 'a', 'n'}},
        {"TWE=", {'M', 'a'}},
        {"TWE", {'M', 'a'}},
        {"TQ==", {'M'}},
        {" T W\nF u\r\n\t", {'M', 'a', 'n'}},
        {"/+8=", {0xFF, 0xEF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto out = engine::decodeBase64(c.text);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(c.bytes, *out);
    }
}

TEST(Base64Test, RejectsMalformedText) {
    // "TR==" fails for its spare bits: Q is 010000, but R is 010001 and leaves a one bit that
    // belongs to no byte.
    for (const char* text : {"T", "TWFuT", "TW=u", "TWFu====", "TQ=", "T===", "TWFu*", "TR==", "-_8="}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(engine::decodeBase64(text).has_value());
    }
}

}  // namespace
