#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillora::server::game {

struct User {
    std::int64_t id = 0;
    bool guest = true;
    std::string email;
    std::string passwordHash;
    std::string username;
    std::string adId;
    std::string udid;
    std::string deviceId;
    std::string gameCenterId;
    int state = 0;
    std::int64_t createdAt = 0;
};

struct Avatar {
    std::int64_t id = 0;
    std::int64_t userId = 0;
    int energyDaily = 0;
    int energyPremium = 0;
    int coins = 0;
    int chapterId = 0;
    std::int64_t refillDay = 0;

    bool operator==(const Avatar&) const = default;
};

struct Progress {
    int chapterId = 0;
    int step = 0; // position in the chapter as compiled now
    std::string stepName; // what is stored: survives edits of the chapter
    std::vector<std::string> trail; // names of the steps shown before, most recent first
    bool completed = false;
    bool everCompleted = false;
    bool rewardPending = false;
    std::int64_t startedAt = 0;
    std::int64_t completedAt = 0;

    bool operator==(const Progress&) const = default;
};

} // namespace quillora::server::game
