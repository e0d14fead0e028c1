/*
 * Sends one message per call over its own curl handle, so calls share nothing but the settings,
 * which stay unchanged. Send renders headers and body into a single string, and libcurl pulls that
 * string through ReadPayload while curl_easy_perform blocks. Render is static and also serves the
 * outbox sender.
 */
#include "mail/SmtpMailSender.h"

#include <cstring>
#include <ctime>
#include <curl/curl.h>
#include <sodium.h>

namespace quillora::server::mail {

namespace {

// Header values never carry line breaks: a recipient or subject cannot add headers.
std::string HeaderSafe(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

struct Upload {
    std::string data;
    size_t offset = 0;
};

// libcurl calls this until it returns 0, which ends the message. With 10 bytes left and room for
// 4, the calls return 4, 4, 2 and then 0.
size_t ReadPayload(char* buffer, size_t size, size_t count, void* user)
{
    auto* up = static_cast<Upload*>(user);
    size_t n = std::min(size * count, up->data.size() - up->offset);
    std::memcpy(buffer, up->data.data() + up->offset, n);
    up->offset += n;
    return n;
}

std::string RfcDate()
{
    std::time_t t = std::time(nullptr);
    std::tm tm {};
    // gmtime_r fills the caller's tm, so concurrent sends do not share a buffer; UTC is why the
    // offset is a fixed +0000.
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buf;
}

} // namespace

SmtpMailSender::SmtpMailSender(MailSettings settings) : settings_(std::move(settings))
{
    // A function-local static, so the global set-up runs once however many senders are created.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

std::string SmtpMailSender::Render(
    const std::string& from, const MailMessage& message, const std::string& date, const std::string& messageId)
{
    std::string out;
    // The outbox passes an empty date and gets no Date header.
    if (!date.empty())
        out += "Date: " + date + "\r\n";
    out += "From: " + HeaderSafe(from) + "\r\n";
    out += "To: " + HeaderSafe(message.to) + "\r\n";
    out += "Subject: " + HeaderSafe(message.subject) + "\r\n";
    out += "Message-ID: <" + HeaderSafe(messageId) + ">\r\n";
    out += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    // CRLF line ends, and a line starting with a dot is doubled (SMTP transparency).
    bool lineStart = true;
    for (char c : message.body) {
        // Carriage returns are dropped and each line feed writes CRLF, so "a\r\nb" and "a\nb" both
        // become "a\r\nb\r\n".
        if (c == '\r')
            continue;
        if (lineStart && c == '.')
            out += '.';
        if (c == '\n') {
            out += "\r\n";
            lineStart = true;
            continue;
        }
        out += c;
        lineStart = false;
    }
    // Ends an unfinished last line; an empty body stays empty.
    if (!lineStart)
        out += "\r\n";
    return out;
}

namespace {
std::string Angled(const std::string& address)
{
    std::string out;
    out.reserve(address.size() + 2);
    out.push_back('<');
    out.append(address);
    out.push_back('>');
    return out;
}
} // namespace

bool SmtpMailSender::Send(const MailMessage& message, std::string& error)
{
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "curl_easy_init failed";
        return false;
    }
    char id[40];
    std::snprintf(id, sizeof id, "%08x%08x", randombytes_random(), randombytes_random());
    // The Message-ID takes the part of the From address after its last '@', or "localhost" when
    // there is none.
    const size_t at = settings_.from.rfind('@');
    const std::string domain = at == std::string::npos ? std::string("localhost") : settings_.from.substr(at + 1);
    Upload upload {Render(settings_.from, message, RfcDate(), std::string(id) + "@" + domain), 0};
    const std::string to = Angled(HeaderSafe(message.to)), from = Angled(HeaderSafe(settings_.from));
    // libcurl does not copy this list, so it is freed only after the transfer. The upload must
    // outlive the transfer too.
    curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, settings_.smtpUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.smtpUser.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings_.smtpUser.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings_.smtpPassword.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadPayload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Together these bound how long a request thread can be held: 10 seconds to connect, 30 for
    // the whole transfer.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // Keeps libcurl from using signals for timeouts, which does not work with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK)
        error = std::string("SMTP: ") + curl_easy_strerror(rc);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK;
}

} // namespace quillora::server::mail
