// Draw lists: how recorded primitives and state changes become batches, and
// when two lists count as the same picture.

#include <gtest/gtest.h>

#include <cmath>

#include "view/mesh/draw_list.h"

namespace relieflab {
namespace {

TEST(DrawListTest, BatchesFollowTheRecording) {
    DrawList list;
    list.Colour(1, 0, 0);
    list.LineWidth(2);
    for (int i = 0; i < 2; ++i) {  // two separate segments: one batch
        list.Begin(Primitive::Lines);
        list.Vertex(i, 0, 0);
        list.Vertex(i, 1, 0);
        list.End();
    }
    for (int n : {3, 2}) {  // strips never merge
        list.Begin(Primitive::LineStrip);
        for (int k = 0; k < n; ++k) list.Vertex(k, k, 0);
        list.End();
    }
    list.SetFaces(Faces::Outline);  // a state change starts a new batch
    list.Begin(Primitive::LineStrip);
    list.End();            // empty: only its state is left
    list.Colour(0, 1, 0);  // trailing state
    list.Begin(Primitive::Triangles);
    list.Vertex(0, 0, 0);
    list.Vertex(1, 0, 0);
    list.Vertex(0, 1, 0);
    list.End();
    list.Colour(0, 0, 1);  // a state after the last primitive stays

    const auto& b = list.Batches();
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(b[0].primitive, Primitive::Lines);
    EXPECT_EQ(b[0].count, 4);
    EXPECT_TRUE(b[0].sets_colour);
    EXPECT_EQ(b[0].colour, (Rgb{1, 0, 0}));
    EXPECT_EQ(b[0].line_width, 2.0f);
    EXPECT_EQ(b[1].primitive, Primitive::LineStrip);
    EXPECT_EQ(b[1].first, 4);
    EXPECT_EQ(b[1].count, 3);
    EXPECT_FALSE(b[1].sets_colour);
    EXPECT_EQ(b[2].first, 7);
    EXPECT_EQ(b[2].count, 2);
    EXPECT_EQ(b[3].faces, Faces::Outline);
    EXPECT_EQ(b[3].count, 0);
    EXPECT_EQ(b[4].primitive, Primitive::Triangles);
    EXPECT_EQ(b[4].count, 3);
    EXPECT_EQ(b[4].colour, (Rgb{0, 1, 0}));
    EXPECT_EQ(b[5].count, 0);
    EXPECT_EQ(b[5].colour, (Rgb{0, 0, 1}));
    EXPECT_EQ(list.VertexCount(), 12);
}

TEST(DrawListTest, SamePictureComparesEqualBitForBit) {
    auto picture = [](double z, float width) {
        DrawList list;
        list.LineWidth(width);
        list.Begin(Primitive::Points);
        list.Vertex(1, 2, z);
        list.End();
        return list;
    };
    EXPECT_EQ(picture(3, 1), picture(3, 1));
    EXPECT_EQ(picture(NAN, 1), picture(NAN, 1));  // a broken surface is still the same one
    EXPECT_FALSE(picture(3, 1) == picture(3.001, 1));
    EXPECT_FALSE(picture(3, 1) == picture(3, 2));
    EXPECT_FALSE(picture(3, 1) == DrawList{});
}

}  // namespace
}  // namespace relieflab
