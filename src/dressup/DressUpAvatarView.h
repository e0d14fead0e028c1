#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Platform {
class Image;
}

namespace Assets::Scripts::DressUp {

class DressUpScreen;

// The avatar drawn as stacked picture layers, one per worn item: body items in list order,
// then cloth items, later layers on top, each scaled 1.7 × the outfit's ratio. Also the
// zoom between the full view and the close view.
class DressUpAvatarView {
public:
    static constexpr const char* TEMPLATE = "BodyElement";
    static constexpr float LAYER_SCALE = 1.7f;
    static constexpr float ZOOM_SECONDS = 0.3f;
    static constexpr float ZOOM_OUT_SCALE = 0.7f;

    Platform::Handle<Platform::GameObject> avatarRectTransform;
    std::vector<Platform::Handle<Platform::Image>> avatarBodyElements;
    std::vector<Platform::Handle<Platform::Image>> avatarClothElements;
    std::vector<Platform::Handle<Platform::GameObject>> spawnAvatarObjects;
    bool isZoomIn = false;
    // Recorded on the first opening of a run.
    static inline bool zoomPositionsRecorded = false;
    static inline Platform::Vector2 zoomInPos{0, 0};
    static inline Platform::Vector2 zoomOutPos{0, 0};

    void Bind(DressUpScreen* screen, Platform::GameObject* root);
    void UpdateAvatarBodiesAndClothes();
    void RecordZoomPositions();
    void ZoomIn();
    void ZoomOut();
    void StopZoom();
    void Clear();

private:
    Platform::Image* AddLayer(int itemId);
    void LoadLayer(Platform::Image* layer, int itemId);
    DressUpScreen* screen_ = nullptr;
    int generation_ = 0;  // layers of an earlier build ignore their late pictures
};

}  // namespace Assets::Scripts::DressUp
