#pragma once

#include "platform/ui/LayoutGroup.h"

namespace Platform {

// Children in a row or a column. Controlled child sizes lerp from min to preferred as room
// allows, and the rest of the room goes to flexible children (force-expand makes every
// child at least flexible 1).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void CalculateLayout(LayoutTree& tree, int node, int axis) override;
    void SetLayout(LayoutTree& tree, int node, int axis) override;

protected:
    bool isVertical_ = false;
    bool SettingsChanged() const override { return !(laidOut_ == Settings()); }
    void KeepSettings() override { laidOut_ = Settings(); }

private:
    struct LaidOut {
        float spacing = 0;
        bool expandWidth = true, expandHeight = true, controlWidth = false, controlHeight = false;
        bool operator==(const LaidOut&) const = default;
    };
    LaidOut Settings() const {
        return {spacing, childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight};
    }
    LaidOut laidOut_;

    void ChildSizes(const LayoutTree& tree, int child, int axis, bool control, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() { isVertical_ = false; }
};

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() { isVertical_ = true; }
};

}  // namespace Platform
