#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "mail/MailSender.h"

namespace quillora::server::game {

// Settings of sign-in, recovery, social sign-in and shared pictures.
struct AccountSettings {
    mail::MailSettings mail;
    // Public Ed25519 key (64 hex digits) of the identity provider whose signed profiles social
    // sign-in accepts; empty or unreadable turns social sign-in off.
    std::string identityPublicKeyFile;
    // Energy a change of the in-game name costs; 0 makes it free.
    int usernamePrice = 5;
    std::int64_t recoveryCodeSeconds = 15 * 60;
    int recoveryMaxAttempts = 5;
    // Recovery mails asked for, per address and per client address, within one hour.
    int recoveryPerAddressPerHour = 3;
    int recoveryPerClientPerHour = 10;
    // A shared picture as uploaded (decoded bytes) and its largest side.
    std::size_t maxPictureBytes = 2 * 1024 * 1024;
    int maxPictureSide = 4096;
};

} // namespace quillora::server::game
