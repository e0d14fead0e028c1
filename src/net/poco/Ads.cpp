/*
 * Fills the advert models from JSON, passing each switch's current value as its default, so an
 * unreadable member leaves the switch as it was.
 */
#include "net/poco/Ads.h"

#include "net/JsonRead.h"

namespace Quillora::Api::poco {

void FromJson(const nlohmann::json& j, Interstitials& out) {
    using namespace JsonRead;
    out.gameplay = Bool(j, "gameplay", out.gameplay);
    out.freepa = Bool(j, "freepa", out.freepa);
    out.showroom = Bool(j, "showroom", out.showroom);
}

void FromJson(const nlohmann::json& j, Ads& out) {
    using namespace JsonRead;
    out.intertistial = Bool(j, "intertistial", out.intertistial);
    // Mapped by the overload above; without a readable object the nested switches stay untouched.
    ObjectInto(j, "interstitials", out.interstitials);
    out.banner = Bool(j, "banner", out.banner);
    out.native = Bool(j, "native", out.native);
    out.rewardVideo = Bool(j, "rewardVideo", out.rewardVideo);
}

}  // namespace Quillora::Api::poco
