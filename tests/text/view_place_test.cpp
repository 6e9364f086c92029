// The place of a view as text, and the store of recent places: most recent first, bounded,
// a damaged line lost alone.

#include "text/view_place.h"

#include <gtest/gtest.h>

#include "support/view_place_print.h"

#include "support/temp_dir.h"
#include "text/recent_places.h"

namespace lum {
namespace {

// Checks the text form of a view's place, three numbers and an optional list of bookmarks, and the
// store that keeps one such line per file. Remember writes the file at once, so a second
// RecentPlaces on the same path has to find with Load what the first one held. A place is parsed
// strictly, all or nothing, while the store drops a bad line and reads on.
TEST(ViewPlaceTest, PlacesReadBackAsWritten) {
    const ViewPlace places[] = {
        {},
        {12, 5, 1, {}},
        {40, 1, 31, {3, 17, 40}},
        {2147483647, 2147483647, 2147483647, {2147483647}},
    };
    for (const ViewPlace& place : places) {
        const std::string text = FormatPlace(place);
        EXPECT_EQ(ParsePlace(text), place) << text;
    }
    EXPECT_EQ(FormatPlace({40, 1, 31, {3, 17}}), "40 1 31 3,17");
}

TEST(ViewPlaceTest, TextsThatAreNoPlaceAreRefused) {
    for (const char* text : {"", "12", "12 5", "12 5 x", "0 1 1", "1 -1 1", "1 1 1 ", "1 1 1 3,", "1 1 1 ,3",
                             "1 1 1 3;4", "1  1 1", "1 1 1 3 4", "1 1 99999999999", "1 1 1 0"})
        EXPECT_FALSE(ParsePlace(text).has_value()) << '"' << text << '"';
    // Starts with one bookmark and adds the numbers from 2 up to the bound, so the list is exactly
    // full: a bound of 3 would give "1 1 1 1,2,3". One more is refused, not cut off.
    std::string many = "1 1 1 1";
    for (std::size_t i = 1; i < kMostPlaceBookmarks; ++i)
        many += "," + std::to_string(i + 1);
    EXPECT_TRUE(ParsePlace(many).has_value());
    EXPECT_FALSE(ParsePlace(many + ",99").has_value());
}

class RecentPlacesTest : public ::testing::Test {
protected:
    // Must stay declared before path, whose initializer already uses it.
    test::TempDir dir;
    std::string path = dir.File("places");
};

TEST_F(RecentPlacesTest, ThePlaceOfAFileComesBackFromTheFileMostRecentFirst) {
    RecentPlaces places(path);
    ASSERT_TRUE(places.Remember("/src/a.c", {10, 2, 1, {4}}));
    ASSERT_TRUE(places.Remember("/src/b.c", {20, 1, 15, {}}));
    // The second call for a.c replaces its entry and moves it to the front, which leaves two
    // entries, not three.
    ASSERT_TRUE(places.Remember("/src/a.c", {11, 3, 2, {4, 9}}));
    RecentPlaces again(path);
    again.Load();
    ASSERT_EQ(again.Entries().size(), 2u);
    EXPECT_EQ(again.Entries()[0].path, "/src/a.c");
    EXPECT_EQ(again.Find("/src/a.c"), (ViewPlace{11, 3, 2, {4, 9}}));
    EXPECT_EQ(again.Find("/src/b.c"), (ViewPlace{20, 1, 15, {}}));
    EXPECT_FALSE(again.Find("/src/c.c").has_value());
    EXPECT_EQ(test::ReadFileBytes(path), "11 3 2 4,9\t/src/a.c\n20 1 15\t/src/b.c\n");
}

TEST_F(RecentPlacesTest, TheOldestFallOffBeyondTheBound) {
    RecentPlaces places(path);
    // Five more than fit, so /f0 to /f4 fall off and /f5 is the oldest kept. The place starts at i
    // + 1 because a line number of 0 would be refused on reading.
    for (std::size_t i = 0; i < RecentPlaces::kMostPlaces + 5; ++i)
        places.Remember("/f" + std::to_string(i), {static_cast<std::int32_t>(i + 1), 1, 1, {}});
    RecentPlaces again(path);
    again.Load();
    EXPECT_EQ(again.Entries().size(), RecentPlaces::kMostPlaces);
    EXPECT_FALSE(again.Find("/f4").has_value());
    EXPECT_TRUE(again.Find("/f5").has_value());
    EXPECT_EQ(again.Entries().front().path, "/f" + std::to_string(RecentPlaces::kMostPlaces + 4));
}

TEST_F(RecentPlacesTest, ADamagedLineIsSkippedAndTheRestRead) {
    test::WriteFileBytes(path,
                         "1 1 1\t/ok1\nnonsense\n\t/nopath-place\n2 2 2\t\n3 3 3\t/ok2\n4 4\t/bad\n5 5 5\t/ok1\n");
    RecentPlaces places(path);
    places.Load();
    ASSERT_EQ(places.Entries().size(), 2u);
    EXPECT_EQ(places.Find("/ok1"), (ViewPlace{1, 1, 1, {}}));  // the first, most recent line counts
    EXPECT_EQ(places.Find("/ok2"), (ViewPlace{3, 3, 3, {}}));
}

TEST_F(RecentPlacesTest, APathThatCannotBeALineIsNotKeptAndAMissingFileIsEmpty) {
    RecentPlaces places(path);
    places.Load();
    EXPECT_TRUE(places.Entries().empty());
    // A newline would end the line and a tab separates place from path. Leaving such a path out
    // still returns true; false is for a file that could not be written, as below.
    EXPECT_TRUE(places.Remember("/a\nb", {}));
    EXPECT_TRUE(places.Remember("/a\tb", {}));
    EXPECT_TRUE(places.Entries().empty());
    RecentPlaces unwritable(dir.File("no/such/folder/places"));
    EXPECT_FALSE(unwritable.Remember("/a", {}));
    EXPECT_TRUE(unwritable.Find("/a").has_value());  // still known for this run
}

}  // namespace
}  // namespace lum
