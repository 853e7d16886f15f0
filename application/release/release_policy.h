#pragma once

// The release settings that are fixed per release build: where the maker can be reached.
// Every web address is https on the maker's one web host, "zorvek.example".
namespace zorvek {

// The maker's contact page, which the about dialog opens in the browser.
inline constexpr char CONTACT_URL[] = "https://zorvek.example/kapcsolat";
// The support address that the one-time support-contact notice shows and copies.
inline constexpr char SUPPORT_EMAIL[] = "tamogatas@zorvek.example";

}  // namespace zorvek
