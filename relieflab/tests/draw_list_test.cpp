// Draw lists: how recorded primitives and state changes become batches, and
// when two lists count as the same picture.

#include <gtest/gtest.h>

#include <cmath>

#include "view/mesh/draw_list.h"

namespace relieflab {
namespace {

TEST(DrawListTest, BatchesFollowTheRecording) {
    draw_list list;
    list.colour(1, 0, 0);
    list.line_width(2);
    for (int i = 0; i < 2; ++i) {  // two separate segments: one batch
        list.begin(primitive_kind::lines);
        list.vertex(i, 0, 0);
        list.vertex(i, 1, 0);
        list.end();
    }
    for (int n : {3, 2}) {  // strips never merge
        list.begin(primitive_kind::line_strip);
        for (int k = 0; k < n; ++k) list.vertex(k, k, 0);
        list.end();
    }
    list.set_faces(face_mode::outline);  // a state change starts a new batch
    list.begin(primitive_kind::line_strip);
    list.end();            // empty: only its state is left
    list.colour(0, 1, 0);  // trailing state
    list.begin(primitive_kind::triangles);
    list.vertex(0, 0, 0);
    list.vertex(1, 0, 0);
    list.vertex(0, 1, 0);
    list.end();
    list.colour(0, 0, 1);  // a state after the last primitive stays

    const auto& b = list.batches();
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(b[0].primitive, primitive_kind::lines);
    EXPECT_EQ(b[0].count, 4);
    EXPECT_TRUE(b[0].sets_colour);
    EXPECT_EQ(b[0].colour, (rgb{1, 0, 0}));
    EXPECT_EQ(b[0].line_width, 2.0f);
    EXPECT_EQ(b[1].primitive, primitive_kind::line_strip);
    EXPECT_EQ(b[1].first, 4);
    EXPECT_EQ(b[1].count, 3);
    EXPECT_FALSE(b[1].sets_colour);
    EXPECT_EQ(b[2].first, 7);
    EXPECT_EQ(b[2].count, 2);
    EXPECT_EQ(b[3].faces, face_mode::outline);
    EXPECT_EQ(b[3].count, 0);
    EXPECT_EQ(b[4].primitive, primitive_kind::triangles);
    EXPECT_EQ(b[4].count, 3);
    EXPECT_EQ(b[4].colour, (rgb{0, 1, 0}));
    EXPECT_EQ(b[5].count, 0);
    EXPECT_EQ(b[5].colour, (rgb{0, 0, 1}));
    EXPECT_EQ(list.vertex_count(), 12);
}

TEST(DrawListTest, SamePictureComparesEqualBitForBit) {
    auto picture = [](double z, float width) {
        draw_list list;
        list.line_width(width);
        list.begin(primitive_kind::points);
        list.vertex(1, 2, z);
        list.end();
        return list;
    };
    EXPECT_EQ(picture(3, 1), picture(3, 1));
    EXPECT_EQ(picture(NAN, 1), picture(NAN, 1));  // a broken surface is still the same one
    EXPECT_FALSE(picture(3, 1) == picture(3.001, 1));
    EXPECT_FALSE(picture(3, 1) == picture(3, 2));
    EXPECT_FALSE(picture(3, 1) == draw_list{});
}

}  // namespace
}  // namespace relieflab
