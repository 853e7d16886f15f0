#pragma once

#include <type_traits>

namespace zorvek {

// The whole editing session, or anything else built of all the given parts of it. A page that
// uses a few parts takes them together in a small struct built from such a session at the
// caller, where the session is complete, so that the page itself sees only those parts.
template <class Session, class... Parts>
concept MadeOfSessionParts = (std::is_base_of_v<Parts, Session> && ...);

}  // namespace zorvek
