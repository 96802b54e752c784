# Renders the user manual (Markdown) to one standalone HTML page:
#   cmake -DCMARK_GFM=... -DINPUT=manual.md -DOUTPUT=manual.html -P render_manual.cmake
# cmark-gfm turns the Markdown into HTML; this script gives every heading the
# id that GitHub gives it (lower case, punctuation dropped, blanks as
# hyphens), so that the manual's links to its own sections work in the HTML
# as they do on GitHub, and wraps the body in a page with a title.
cmake_minimum_required(VERSION 3.20)
execute_process(
  COMMAND ${CMARK_GFM} --unsafe --extension table --extension autolink ${INPUT}
  OUTPUT_VARIABLE body RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmark-gfm failed on ${INPUT}: ${err}")
endif()

string(REGEX MATCHALL "<h[1-6]>[^<;]*</h[1-6]>" headings "${body}")
set(used_ids "")
foreach(heading IN LISTS headings)
  string(REGEX REPLACE "^<(h[1-6])>([^<]*)</h[1-6]>$" "\\1" tag "${heading}")
  string(REGEX REPLACE "^<h[1-6]>([^<]*)</h[1-6]>$" "\\1" text "${heading}")
  string(TOLOWER "${text}" id)
  string(REGEX REPLACE "[^a-z0-9 _-]" "" id "${id}")
  string(REPLACE " " "-" id "${id}")
  if(id IN_LIST used_ids)
    message(FATAL_ERROR "Two headings of ${INPUT} give the id '${id}'")
  endif()
  list(APPEND used_ids "${id}")
  string(REPLACE "${heading}" "<${tag} id=\"${id}\">${text}</${tag}>" body "${body}")
endforeach()

string(REGEX MATCH "<h1 id=\"[^\"]*\">([^<]*)</h1>" title_match "${body}")
set(title "${CMAKE_MATCH_1}")
file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title}</title>
<style>
body { max-width: 50em; margin: 1em auto; padding: 0 1em; font-family: sans-serif; line-height: 1.45; }
pre { background: #f4f4f4; padding: 0.6em; overflow-x: auto; }
code { font-family: monospace; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
img { max-width: 100%; }
</style>
</head>
<body>
${body}</body>
</html>
")
