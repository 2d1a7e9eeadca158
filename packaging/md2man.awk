# Turns one of our small markdown manual pages (packaging/man/*.md) into a roff man page.
# Usage: awk -v version=1.0.0 -f md2man.awk NAME.1.md > NAME.1
#
# The markdown it reads:
#   # name(1) -- one-line summary      the first line: title, section and NAME line
#   ## HEADING                          a section
#   text lines                          a paragraph (a blank line ends it)
#   - text                              a bullet item (lines after it continue it)
#   * `term` text                       a tagged item; the indented lines after it are its
#     description                       description
#   ```                                 a block shown as it is, up to the next ```
# and in the text: `code` (bold, its hyphens minus signs) and *words* (italic).

function escape(text) {
  gsub(/\\/, "\\e", text)
  return text
}

# `code` bold, *words* italic; the rest as it is.
function inline(text,    out, start, code) {
  text = escape(text)
  out = ""
  while (match(text, /`[^`]+`/)) {
    code = substr(text, RSTART + 1, RLENGTH - 2)
    gsub(/-/, "\\-", code)
    out = out substr(text, 1, RSTART - 1) "\\fB" code "\\fR"
    text = substr(text, RSTART + RLENGTH)
  }
  text = out text
  while (match(text, /\*[^* ][^*]*\*/)) {
    text = substr(text, 1, RSTART - 1) "\\fI" substr(text, RSTART + 1, RLENGTH - 2) "\\fR" \
           substr(text, RSTART + RLENGTH)
  }
  # A line that starts with a dot or a quote would be read as a request.
  if (text ~ /^[.']/) text = "\\&" text
  return text
}

function paragraph() {
  if (!in_paragraph) print ".PP"
  in_paragraph = 1
}

NR == 1 {
  if (!match($0, /^# [^ ]+\([0-9]\) -- /)) {
    print "md2man: the first line is # name(section) -- summary" > "/dev/stderr"
    exit 1
  }
  name = $2
  sub(/\(.*/, "", name)
  section = $2
  gsub(/[^0-9]/, "", section)
  summary = substr($0, RLENGTH + 1)
  print ".TH " toupper(name) " " section " \"\" \"morv-pixrun " version "\" \"User Commands\""
  print ".SH NAME"
  print escape(name) " \\- " inline(summary)
  next
}

/^```/ {
  if (in_block) {
    print ".fi"
    print ".RE"
    in_block = 0
  } else {
    print ".RS 4"
    print ".nf"
    in_block = 1
  }
  in_paragraph = 0
  next
}

in_block {
  line = escape($0)
  if (line ~ /^[.']/) line = "\\&" line
  print line
  next
}

/^## / {
  print ".SH " toupper(substr($0, 4))
  in_paragraph = 1  # a section starts a paragraph of its own
  next
}

/^[ \t]*$/ {
  in_paragraph = 0
  next
}

/^- / {
  print ".IP \\(bu 2"
  print inline(substr($0, 3))
  in_paragraph = 1
  next
}

/^\* / {
  text = substr($0, 3)
  print ".TP"
  if (match(text, /^`[^`]+`/)) {
    term_length = RLENGTH  # inline() matches too
    term = inline(substr(text, 1, term_length))
    print term inline(substr(text, term_length + 1))
  } else {
    print inline(text)
  }
  in_paragraph = 1
  next
}

{
  if (!in_paragraph) paragraph()
  line = $0
  sub(/^[ \t]+/, "", line)
  print inline(line)
}

END {
  if (in_block) {
    print ".fi"
    print ".RE"
  }
}
