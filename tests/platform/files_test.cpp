/*
 * Checks how text is made printable and how a file is read under a size limit.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(Printable, BadBytesAreEscapedAndTheLineBounded) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Newline and carriage return get short escapes, the other bytes escaped here two hex digits,
    // and a backslash is doubled so it can't be taken for an escape. 70 characters are cut to 60
    // plus dots.
    for (const Case& c : {Case{"level 3", "level 3"},
                          Case{std::string("a\0b", 3), "a\\x00b"},
                          Case{"\x1b[31mred\x07", "\\x1b[31mred\\x07"},
                          Case{"two\nlines\r\n", "two\\nlines\\r\\n"},
                          Case{"\xc3\xa9\\", "\\xc3\\xa9\\\\"},
                          Case{std::string(70, 'x'), std::string(60, 'x') + "..."}}) {
        EXPECT_EQ(platform::printable(c.text), c.shown);
    }
}

TEST(InputFile, ReadsUpToTheLimitAndNoFurther) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "input_limit.txt";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the read.
    std::ofstream(file, std::ios::binary) << std::string(100, 'a');
    EXPECT_EQ(platform::readInputFile(file.string(), 100).text, std::string(100, 'a'));
    const platform::FileRead over = platform::readInputFile(file.string(), 99);
    EXPECT_FALSE(over.text);
    EXPECT_EQ(over.reason, "larger than 99 bytes");
    std::filesystem::remove(file);
    const platform::FileRead gone = platform::readInputFile(file.string());
    EXPECT_TRUE(gone.missing);
    EXPECT_EQ(gone.reason, "no such file");
}

} // namespace
