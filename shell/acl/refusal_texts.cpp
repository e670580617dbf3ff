/*
 * Puts fixed words around the given name, which is inserted unchanged; the window text extends the
 * plain refusal, so both begin alike.
 */
#include "shell/acl/refusal_texts.h"

namespace zarn::acl {

namespace {

std::string join3(std::string_view head, std::string_view middle, std::string_view tail) {
    std::string text;
    // Reserving the full length first spares the three appends any further allocation.
    text.reserve(head.size() + middle.size() + tail.size());
    text.append(head).append(middle).append(tail);
    return text;
}

}  // namespace

std::string not_allowed_text(std::string_view command) { return join3("Command ", command, " not allowed by ACL"); }

std::string not_allowed_for_window_text(std::string_view command, std::string_view label) {
    return not_allowed_text(command) + " for window " + std::string(label);
}

std::string service_not_found_text(std::string_view service) { return join3("plugin ", service, " not found"); }

std::string command_not_found_text(std::string_view name) { return join3("Command ", name, " not found"); }

}  // namespace zarn::acl
