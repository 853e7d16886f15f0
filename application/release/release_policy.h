#pragma once

#include <QString>

// Where the maker can be reached. Both are set per release build (ZORVEK_CONTACT_URL,
// ZORVEK_SUPPORT_EMAIL) and default to empty: a build that names neither shows neither, rather
// than an empty link or an address nobody reads.
namespace zorvek {

// The maker's contact page that the about dialog opens in the browser, or empty.
QString contact_url();
// The support address that the one-time support-contact notice shows and copies, or empty.
QString support_email();

}  // namespace zorvek
