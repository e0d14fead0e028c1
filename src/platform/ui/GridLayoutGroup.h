#pragma once

#include "platform/ui/LayoutGroup.h"

namespace Platform {

// Children in cells of one size, filled row by row from the upper left (or column by column
// with startAxis Vertical). The constraint fixes the column or row count; Flexible fits as
// many columns as the width allows.
class GridLayoutGroup : public ComponentT<GridLayoutGroup, LayoutGroup> {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Axis { Horizontal, Vertical };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayout(LayoutTree& tree, int node, int axis) override;
    void SetLayout(LayoutTree& tree, int node, int axis) override;

protected:
    bool SettingsChanged() const override { return !(laidOut_ == Settings()); }
    void KeepSettings() override { laidOut_ = Settings(); }

private:
    struct LaidOut {
        Vector2 cellSize, spacing;
        Axis startAxis;
        Constraint constraint;
        int constraintCount;
        bool operator==(const LaidOut&) const = default;
    };
    LaidOut Settings() const { return {cellSize, spacing, startAxis, constraint, constraintCount}; }
    LaidOut laidOut_{};
    void CellCounts(const LayoutTree& tree, int node, int count, int& columns, int& rows) const;
};

}  // namespace Platform
