#pragma once
// The links the contact screen hands to the system. Each one is built only from an address
// with the scheme it needs, so that a value from the global settings row can never turn a tap
// into another kind of link (a file, a script, another app): nullopt means nothing is opened.
#include <optional>
#include <string>
#include <string_view>

#include "core/url.h"

namespace velk {

// The support web address as an https link: as it stands when it begins with "https://", with
// "https://" put in front when it names no scheme at all; nullopt for any other scheme, an
// empty address or one with white space or control characters in it.
std::optional<std::string> supportWebLink(std::string_view address);

// The WhatsApp chat with the support number: base, "/", the number percent-encoded, "?text=Hi".
// nullopt when the base is not an https address or the number is empty.
std::optional<std::string> whatsAppChatLink(std::string_view base, std::string_view phone);

// The WhatsApp message that shares `text`: base followed directly by "?text=" and the text
// percent-encoded. nullopt when the base is not an https address.
std::optional<std::string> whatsAppShareLink(std::string_view base, std::string_view text);

// True for one plain mail address (local part, "@", domain) with nothing a mail link could read
// as a further recipient, header or body.
bool isPlainMailAddress(std::string_view address);

}  // namespace velk
