# Writes the site's service worker from its template: its cache is named after the version and a
# digest of every other file of the site, so that each build's worker differs from the last and
# the browser takes a newer build whole. Run as cmake -P with TEMPLATE, OUTPUT, VERSION and
# INPUTS, a script setting the site's FILES and the GLYPH_TABLES the worker keeps (file names).
include("${INPUTS}")
set(digests "")
foreach(file IN LISTS FILES)
  file(SHA256 "${file}" digest)
  string(APPEND digests "${digest}\n")
endforeach()
string(SHA256 site_digest "${digests}")
string(SUBSTRING "${site_digest}" 0 16 site_digest)
set(PRAMIK_CACHE_NAME "pramik-${VERSION}-${site_digest}")
set(PRAMIK_GLYPH_TABLES "")
foreach(table IN LISTS GLYPH_TABLES)
  if(PRAMIK_GLYPH_TABLES)
    string(APPEND PRAMIK_GLYPH_TABLES ", ")
  endif()
  string(APPEND PRAMIK_GLYPH_TABLES "'${table}'")
endforeach()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
