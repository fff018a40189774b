/*
 * Keeps each message as String and as UTF-8 text for what().
 */
#include "platform/Error.h"

TalvexError::TalvexError(String message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

TalvexError::TalvexError(const char* message) : message_(FromUtf8(message)), utf8_(message) {}
