/*
 * Sizes and places the children of a grid in equal cells, one axis at a time. CalculateLayout
 * turns the child count and the constraint into a column or row count and reports the space those
 * cells need. SetLayout then gives each child its width in the horizontal pass, and both its
 * position and its height in the vertical pass. The horizontal pass has to come first, because the
 * flexible row count and the final placement both read the width already settled in the node.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Platform {

namespace {
// Rounds up, so a partly filled line still counts: 7 children in lines of 3 need 3 lines.
int CeilDiv(int n, int d) { return d <= 0 ? n : (n + d - 1) / d; }
}  // namespace

void GridLayoutGroup::CalculateLayout(LayoutTree& tree, int node, int axis) {
    int n = tree.LayoutChildCount(node);
    // At least one, so a constraintCount of zero or less cannot reach the divisions below.
    int count = std::max(1, constraintCount);
    LayoutNode& me = tree.nodes()[node];
    if (axis == 0) {
        int minColumns, preferredColumns;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = count;
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(n, count);
        } else {
            minColumns = 1;
            // Prefers a roughly square grid: 10 children give sqrt 3.16, rounded up to 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        // Each cell brings one gap, so the last gap is taken off again: 3 columns of 100 with
        // spacing 10 give 330 - 10 = 320, plus padding.
        SetLayoutInput(me, 0, padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                       padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, 0);
    } else {
        int minRows;
        if (constraint == Constraint::FixedColumnCount) {
            minRows = CeilDiv(n, count);
        } else if (constraint == Constraint::FixedRowCount) {
            minRows = count;
        } else {
            float width = me.size[0];
            // N cells have N - 1 gaps, so one spacing is added before dividing: an inner width of
            // 320 gives 330 / 110 = 3 columns. The small extra keeps float rounding from losing a
            // column that fits exactly.
            int columns = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                  (cellSize.x + spacing.x))));
            minRows = CeilDiv(n, columns);
        }
        // Minimum and preferred are the same, since the rows follow from the columns and cells do
        // not shrink.
        float space = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
        SetLayoutInput(me, 1, space, space, 0);
    }
}

void GridLayoutGroup::CellCounts(const LayoutTree& tree, int node, int n, int& columns, int& rows) const {
    const LayoutNode& me = const_cast<LayoutTree&>(tree).nodes()[node];
    float width = me.size[0], height = me.size[1];
    columns = 1;
    rows = 1;
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        // With no more children than columns, the single row set above stands.
        if (n > columns) rows = CeilDiv(n, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        if (n > rows) columns = CeilDiv(n, rows);
    } else {
        columns = cellSize.x + spacing.x <= 0
                      ? INT_MAX
                      : std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                (cellSize.x + spacing.x))));
        rows = cellSize.y + spacing.y <= 0
                   ? INT_MAX
                   : std::max(1, static_cast<int>(std::floor((height - padding.vertical() + spacing.y + 0.001f) /
                                                             (cellSize.y + spacing.y))));
    }
}

void GridLayoutGroup::SetLayout(LayoutTree& tree, int node, int axis) {
    int n = tree.LayoutChildCount(node);
    if (axis == 0) {
        // Sizes only: positions need the final height when filling column by column.
        tree.ForEachLayoutChild(node, [&](int c) { tree.SetChildAlongAxis(c, 0, 0, cellSize.x); });
        return;
    }
    if (n == 0) return;
    int columns, rows;
    CellCounts(tree, node, n, columns, rows);
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        // The clamps keep only the cells in use, so alignment centres the filled block and not
        // empty room. With 7 children, 3 columns and height for 5 rows, the block is 3 by 3.
        perMainAxis = columns;
        actualX = std::clamp(columns, 1, n);
        actualY = std::clamp(rows, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = rows;
        actualY = std::clamp(rows, 1, n);
        actualX = std::clamp(columns, 1, CeilDiv(n, perMainAxis));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{StartOffset(tree, node, 0, required.x), StartOffset(tree, node, 1, required.y)};
    int i = 0;
    tree.ForEachLayoutChild(node, [&](int c) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // The remainder runs along the start axis and the quotient across it: child 5 with 3
            // per row lands in column 2, row 1, both counted from 0.
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        tree.SetChildAlongAxis(c, 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        tree.SetChildAlongAxis(c, 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
        ++i;
    });
}

}  // namespace Platform
