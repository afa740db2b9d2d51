// The title an application takes from its program file, shared by every front end that shows the
// information and fault boxes under it.
#pragma once

#include <string>
#include <string_view>

namespace pramik {

// The file name (after the last "/") up to its first ".", with every character after the first
// in lower case: "/usr/bin/pramik" gives "pramik", "C:/PRAMIK.EXE" gives "Pramik",
// "ŘEŠENÍ.EXE" gives "Řešení". UTF-8. Lower case is known for ASCII, Latin-1 and Latin
// Extended-A, which covers Czech; other characters, and bytes that are not UTF-8, stay as they
// are.
std::string ApplicationTitle(std::string_view programFilePath);

// The title of a program served as a web page, from the last part of the page's address
// (decoded): the title above of that name, and the program's own name, "pramik", where the
// address names no file (a site's root), names a folder's default page ("index.html", in any
// case) or the name gives no title (".html").
std::string PageApplicationTitle(std::string_view pagePath);

}  // namespace pramik
