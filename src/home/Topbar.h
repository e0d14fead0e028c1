#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Quillora::Home {

// The top bar of the secondary screens: a menu button that opens the navigation panel over
// the screen, and the dot that tells of rewards waiting on the free-energy screen.
//   BtnMenu, Notif
class Topbar : public Platform::ComponentT<Topbar> {
public:
    Platform::Handle<Platform::GameObject> notifObject;

    void OnMenuClickEvent();

    void Awake() override;
    void OnEnable() override;
    void RemapReferences(const Platform::ReferenceRemap& remap) override { remap.Fix(notifObject); }
};

}  // namespace Quillora::Home
