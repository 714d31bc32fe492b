#pragma once
// The grid of a built biquadratic or Rosenbrock surface as faces: every
// cell as a quadrilateral (outlined), or the cells merged where the surface
// is nearly flat (filled), and where the merged faces hide lines drawn on
// the surface.
//
// The grid cells r in [r0, r1), s in [-grid_centre, grid_centre) stand at
// x = r g, y = y_scale s g (g the grid step); a cell with a zero corner
// holds no surface.

#include "numeric/surface.h"
#include "view/mesh/draw_list.h"

namespace relieflab {

// The grid value at grid index (r, s), index 0 at coordinate 0.
double grid_value(const surface_samples& surface, int r, int s);
// The cell from (r, s) to (r + 1, s + 1) holds surface at all four corners.
bool cell_holds_surface(const surface_samples& surface, int r, int s);

// Every cell that holds surface as one quadrilateral.
void append_grid_cells(draw_list& list, const surface_samples& surface, int r0, int r1, double y_scale);

// The same cells as triangles, the nearly flat parts merged, by bisection of
// right triangles, then by collapsing edges. The grid is taken as a square
// of 256 x 256 cells (points outside the grid holding no surface) cut along
// a diagonal into two right isosceles triangles. A triangle is drawn whole
// if it is flat: every grid point on it holds surface within `tolerance` of
// its plane, and every cell it meets holds surface; otherwise it is cut at
// the middle of its hypotenuse into two halves, down to the half cells.
//
// A triangle is cut together with its neighbour across the hypotenuse, and
// a triangle is cut whenever one of its halves is. So no vertex of a face
// lies on the edge of another and no crack opens; the faces cover exactly
// the cells that hold surface. Right isosceles triangles fit a curved
// surface poorly, so many more are cut than its curvature needs: the edge
// collapse then moves vertices onto a neighbour wherever the faces stay
// flat and keep their orientation, which keeps all the above true.
void append_merged_grid_faces(draw_list& list, const surface_samples& surface, int r0, int r1, double y_scale,
                              double tolerance);

// Where the filled grid faces hide a line drawn in their own colour on the
// surface: over cells that all hold surface the faces lie on the surface
// too (within the merge tolerance, well under a pixel), so such a line
// shows nothing that the faces do not, from any side.
class face_cover {
public:
    // The surface is not owned and must outlive the cover.
    face_cover(const surface_samples& surface, double y_scale) : surface_(surface), y_scale_(y_scale) {}

    // Every cell that the bounding box of the segment (xa, ya)-(xb, yb)
    // meets holds surface; a corner on a cell edge meets the cells on both
    // sides of it.
    bool hides(double xa, double ya, double xb, double yb) const;

private:
    const surface_samples& surface_;
    const double y_scale_;
};

}  // namespace relieflab
