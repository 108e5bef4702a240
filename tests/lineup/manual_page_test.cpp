// The manual page in the source is read as it stands (man -l man/lineup.1), so it must hold no
// placeholder for the install step to fill: the install step only puts its own folder in place of
// the package's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

TEST(ManualPage, ReadsWellAsItStands) {
    std::ifstream in(LINEUP_MANUAL_PAGE, std::ios::binary);
    ASSERT_TRUE(in) << LINEUP_MANUAL_PAGE;
    const std::string page{std::istreambuf_iterator<char>(in), {}};
    std::smatch placeholder;
    EXPECT_FALSE(std::regex_search(page, placeholder, std::regex("@[A-Z_]+@"))) << placeholder.str();
    EXPECT_NE(page.find("\n.I /usr/share/doc/ringup/README.md\n"), std::string::npos);
}

}  // namespace
