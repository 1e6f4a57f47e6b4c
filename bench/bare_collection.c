// SPDX-License-Identifier: MIT
// The limit for the collection commands' benches: a plain C program (libc
// only) that reads the same files once and
// writes the same bytes as `cardolog status` (every set of the directory),
// `cardolog missing [SET [K]]`, `spares SET`, `match SET FILE` and `import
// SET FILE`, for sets of plain ASCII names with every file present and for
// the forms of list the benches hand over ("set K: RANGES" want lines,
// "CARD,COUNT" lines). It checks nothing the benches do not need.
//   bare_collection status
//   bare_collection missing [SET.SET [K]]
//   bare_collection spares SET.SET
//   bare_collection match SET.SET FILE
//   bare_collection import SET.SET FILE
#include <dirent.h>
#include <stdbool.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// Loads set files whole into memory, works out a figure for each card, and writes the result to
// standard output. main picks one command; the command gathers its text in a Buffer through Put
// and must end with Flush, or the last bytes stay unwritten. ReadSet fills a Set from the set file
// and its info file, and a card's number indexes the counts directly, entry 0 being skipped.
// Import is the one command that changes a set file, and it does so before it reports.
typedef struct Buffer {
  char* data;
  size_t size, capacity;
} Buffer;

static void Flush(Buffer* b);

// Output goes in pieces of 64 KiB, as cardolog's does: a long output streams.
static void Put(Buffer* b, const char* text, size_t n) {
  // The test comes before the append: with 65530 bytes held, 10 more would make 65540, over 65536,
  // so the held bytes go out first. A single piece larger than the limit is still taken whole, and
  // the buffer grows to fit it.
  if (b->size > 0 && b->size + n > 64 * 1024) {
    Flush(b);
    // Flush leaves size as it was, so it is reset here; without this the same bytes would go out
    // again.
    b->size = 0;
  }
  if (b->size + n > b->capacity) {
    b->capacity = (b->size + n) * 2;
    // With data still NULL, realloc acts as malloc, so a Buffer of zeros needs no other setup.
    b->data = (char*)(realloc(b->data, b->capacity));
  }
  memcpy(b->data + b->size, text, n);
  b->size += n;
}

static void PutText(Buffer* b, const char* text) { Put(b, text, strlen(text)); }

static void Flush(Buffer* b) {
  // write may take fewer bytes than asked, so the loop goes on from where it stopped. A failure
  // ends the process, which is why callers get no result to check.
  for (size_t done = 0; done < b->size;) {
    const ssize_t n = write(1, b->data + done, b->size - done);
    if (n <= 0) exit(74);
    done += (size_t)(n);
  }
}

// The whole file in a fresh buffer; its size in *size.
static char* ReadWhole(const char* path, size_t* size) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return NULL;
  struct stat st;
  fstat(fd, &st);
  // One byte more than the file, for the terminator that lets the same buffer be read as a string.
  // The caller owns the buffer.
  char* data = (char*)(malloc((size_t)(st.st_size) + 1));
  size_t got = 0;
  while (got < (size_t)(st.st_size)) {
    const ssize_t n = read(fd, data + got, (size_t)(st.st_size) - got);
    if (n <= 0) break;
    got += (size_t)(n);
  }
  close(fd);
  data[got] = 0;
  *size = got;
  return data;
}

typedef struct Set {
  char file[256];
  char name[256];
  int cards, sets;
  // Indexed 1 to cards; allocated by ReadSet and left to the caller to free.
  short* counts;
} Set;

// The set file and its info file: name and sets to complete.
static bool ReadSet(const char* file, Set* set) {
  snprintf(set->file, sizeof set->file, "%s", file);
  size_t size = 0;
  set->counts = (short*)(ReadWhole(file, &size));
  if (set->counts == NULL) return false;
  // Two bytes a record, less record 0: 2002 bytes are 1001 records, so 1000 cards. A file too
  // short for one record gives 0 cards, not -1.
  set->cards = size >= 2 ? (int)(size / 2) - 1 : 0;
  char info[300];
  // Cuts the last four characters, so NAME.SET gives NAME.INF; the file name must have at least
  // that many.
  snprintf(info, sizeof info, "%.*s.INF", (int)(strlen(file) - 4), file);
  char* text = ReadWhole(info, &size);
  if (text == NULL) return false;
  const char* end = strpbrk(text, "\r\n");
  const size_t nameLength = end ? (size_t)(end - text) : strlen(text);
  snprintf(set->name, sizeof set->name, "%.*s", (int)(nameLength), text);
  // Steps over "\r\n" as one line end, or over a lone "\r" or "\n", to the number on the second
  // line. A file without a line end is all name and has 0 sets.
  set->sets = end ? atoi(end + (end[0] == '\r' && end[1] == '\n' ? 2 : 1)) : 0;
  free(text);
  return true;
}

// qsort hands over pointers to the array's elements, which are themselves pointers, hence the
// extra dereference.
static int ByName(const void* a, const void* b) { return strcmp(*(char* const*)(a), *(char* const*)(b)); }

static void PutRow(Buffer* b, const char* file, int fw, const char* name, int nw, const char* cards, int cw, const char* sets,
            int sw, const char* rest) {
  char line[8192];
  snprintf(line, sizeof line, "%-*s  %-*s  %*s  %*s  %s", fw, file, nw, name, cw, cards, sw, sets, rest);
  size_t n = strlen(line);
  while (n > 0 && line[n - 1] == ' ') --n;
  // The newline takes the place of the terminator or of the first trimmed space; Put is given the
  // length, so no terminator is needed.
  line[n++] = '\n';
  Put(b, line, n);
}

// The directory's set files, in name order; their number in *count.
static char** SetFiles(size_t* count) {
  DIR* dir = opendir(".");
  size_t capacity = 64;
  *count = 0;
  char** files = (char**)(malloc(capacity * sizeof *files));
  for (const struct dirent* entry; (entry = readdir(dir)) != NULL;) {
    const size_t n = strlen(entry->d_name);
    // The ending matches in either case, and an entry that is not a regular file, such as a
    // directory, is passed over.
    if (n < 4 || strcasecmp(entry->d_name + n - 4, ".SET") != 0 || entry->d_type != DT_REG) continue;
    if (*count == capacity) files = (char**)(realloc(files, (capacity *= 2) * sizeof *files));
    // The name is copied because readdir may reuse its entry on the next call.
    files[(*count)++] = strdup(entry->d_name);
  }
  closedir(dir);
  qsort(files, *count, sizeof *files, ByName);
  return files;
}

static int Status() {
  size_t count = 0;
  char** files = SetFiles(&count);
  Set* sets = (Set*)(calloc(count, sizeof *sets));
  // The widths start at the lengths of the headings "file", "name", "cards" and "sets". Every set
  // is read before the first row goes out, since a later set may widen a column.
  int fw = 4, nw = 4, cw = 5, sw = 4;
  char number[32];
  for (size_t i = 0; i < count; ++i) {
    Set* s = &sets[i];
    ReadSet(files[i], s);
    if ((int)(strlen(s->file)) > fw) fw = (int)(strlen(s->file));
    if ((int)(strlen(s->name)) > nw) nw = (int)(strlen(s->name));
    if ((int)(snprintf(number, sizeof number, "%d", s->cards)) > cw) cw = (int)(strlen(number));
    if ((int)(snprintf(number, sizeof number, "%d", s->sets)) > sw) sw = (int)(strlen(number));
  }
  Buffer out = {NULL, 0, 0};
  PutRow(&out, "file", fw, "name", nw, "cards", cw, "sets", sw, "complete");
  for (size_t i = 0; i < count; ++i) {
    const Set* s = &sets[i];
    // A histogram of the counts, then held[k] = the cards at k or more: one
    // look at each card, whatever the number of sets.
    const int top = s->sets < 99 ? (s->sets > 0 ? s->sets : 0) : 99;
    int withCount[101] = {0}, held[101] = {0};
    for (int card = 1; card <= s->cards; ++card) {
      const int c = s->counts[card];
      // Counts are clamped to 0..top, which keeps the index inside the array: with 3 sets, a card
      // held 5 times is counted under 3, and a negative count under 0.
      ++withCount[c < 0 ? 0 : c > top ? top : c];
    }
    // Sums from the top down: with 4, 2 and 1 cards at counts 1, 2 and 3, held[3] is 1, held[2] is
    // 3 and held[1] is 7.
    for (int k = top, sum = 0; k >= 1; --k) held[k] = sum += withCount[k];
    char rest[8192] = "";
    size_t at = 0;
    // Stops at 99 columns, the same limit as top, so held is not read past what was filled.
    for (int k = 1; k <= s->sets && k < 100; ++k) {
      char percent[16];
      snprintf(percent, sizeof percent, "%.1f%%", s->cards > 0 ? 100.0 * held[k] / s->cards : 0.0);
      at += (size_t)(snprintf(rest + at, sizeof rest - at, "%s%6s", k > 1 ? "  " : "", percent));
    }
    char cards[16], setsText[16];
    snprintf(cards, sizeof cards, "%d", s->cards);
    snprintf(setsText, sizeof setsText, "%d", s->sets);
    PutRow(&out, s->file, fw, s->name, nw, cards, cw, setsText, sw, rest);
  }
  Flush(&out);
  return 0;
}

// A card number's digits, without printf: the want lists are mostly numbers.
static void PutNumber(Buffer* b, int n) {
  // Filled from the back, as the lowest digit comes first. The do loop makes 0 print as "0". n
  // must not be negative; callers write a minus sign themselves.
  char digits[12];
  int at = sizeof digits;
  do {
    digits[--at] = (char)('0' + n % 10);
    n /= 10;
  } while (n > 0);
  Put(b, digits + at, sizeof digits - (size_t)(at));
}

static void PutRanges(Buffer* b, const Set* s, int k) {
  bool any = false;
  for (int card = 1; card <= s->cards;) {
    // A card is missing from set k when fewer than k copies are held. Counts 0, 1, 0, 0 with k = 1
    // give "1, 3-4".
    if (s->counts[card] >= k) {
      ++card;
      continue;
    }
    int last = card;
    while (last + 1 <= s->cards && s->counts[last + 1] < k) ++last;
    if (any) Put(b, ", ", 2);
    PutNumber(b, card);
    if (last != card) {
      Put(b, "-", 1);
      PutNumber(b, last);
    }
    any = true;
    card = last + 1;
  }
}

static int Missing(const char* file, int k) {
  Set s;
  if (!ReadSet(file, &s)) return 2;
  Buffer out = {NULL, 0, 0};
  // A given K yields its ranges alone on one line; k = 0 stands for every set, each line with its
  // "set K: " heading.
  if (k > 0) {
    PutRanges(&out, &s, k);
    PutText(&out, "\n");
  } else {
    for (int set = 1; set <= s.sets; ++set) {
      char head[32];
      snprintf(head, sizeof head, "set %d: ", set);
      PutText(&out, head);
      PutRanges(&out, &s, set);
      PutText(&out, "\n");
    }
  }
  Flush(&out);
  return 0;
}

static int MissingOfDirectory(void) {
  size_t count = 0;
  char** files = SetFiles(&count);
  Buffer out = {NULL, 0, 0};
  for (size_t i = 0; i < count; ++i) {
    Set s;
    if (!ReadSet(files[i], &s)) return 2;
    if (i > 0) PutText(&out, "\n");
    PutText(&out, s.file);
    PutText(&out, "  ");
    PutText(&out, s.name);
    PutText(&out, "\n");
    for (int k = 1; k <= s.sets; ++k) {
      PutText(&out, "set ");
      PutNumber(&out, k);
      PutText(&out, ": ");
      PutRanges(&out, &s, k);
      PutText(&out, "\n");
    }
    // Freed on each pass, so the counts of one set at a time are in memory.
    free(s.counts);
  }
  Flush(&out);
  return 0;
}

// Each card's spares: the discards of SET.SPR (a missing file has none)
// and its copies beyond the sets.
static int* Spares(const Set* s, const char* setFile) {
  char path[300];
  snprintf(path, sizeof path, "%.*s.SPR", (int)(strlen(setFile) - 4), setFile);
  size_t size = 0;
  short* discards = (short*)(ReadWhole(path, &size));
  int* spares = (int*)(calloc((size_t)(s->cards) + 1, sizeof *spares));
  for (int card = 1; card <= s->cards; ++card) {
    // With 3 sets to complete, 5 copies leave 2 beyond.
    const int beyond = s->counts[card] > s->sets ? s->counts[card] - s->sets : 0;
    // The discards file may be shorter than the set, so its own size bounds the index; cards past
    // its end, and negative entries, count as no discards.
    const int discarded = discards != NULL && (size_t)(card) < size / 2 && discards[card] > 0 ? discards[card] : 0;
    spares[card] = beyond + discarded;
  }
  free(discards);
  return spares;
}

// "17, 23 x2, 40-44": runs of single copies as ranges.
static void PutSpares(Buffer* b, const int* spares, int cards) {
  bool any = false;
  for (int card = 1; card <= cards;) {
    if (spares[card] == 0) {
      ++card;
      continue;
    }
    if (any) Put(b, ", ", 2);
    any = true;
    PutNumber(b, card);
    // A card with several copies stands alone and ends a range: spares 1, 1, 2, 1 for cards 1 to 4
    // print "1-2, 3 x2, 4".
    if (spares[card] > 1) {
      Put(b, " x", 2);
      PutNumber(b, spares[card]);
      ++card;
      continue;
    }
    int last = card;
    while (last + 1 <= cards && spares[last + 1] == 1) ++last;
    if (last != card) {
      Put(b, "-", 1);
      PutNumber(b, last);
    }
    card = last + 1;
  }
  Put(b, "\n", 1);
}

static int SparesOf(const char* file) {
  Set s;
  if (!ReadSet(file, &s)) return 2;
  int* spares = Spares(&s, file);
  Buffer out = {NULL, 0, 0};
  PutSpares(&out, spares, s.cards);
  Flush(&out);
  return 0;
}

// The want lines "set K: 2-4, 7" of the file: how often each card is named.
static int Match(const char* file, const char* wantFile) {
  Set s;
  if (!ReadSet(file, &s)) return 2;
  int* spares = Spares(&s, file);
  size_t size = 0;
  char* text = ReadWhole(wantFile, &size);
  if (text == NULL) return 66;
  int* wanted = (int*)(calloc((size_t)(s.cards) + 1, sizeof *wanted));
  for (char* at = text; *at != 0;) {
    char* end = strchr(at, '\n');
    if (end == NULL) end = at + strlen(at);
    // Skips the "set K:" heading, so that K is not taken for a card. The search is held to this
    // line, and a line without a colon is read from its start.
    char* colon = memchr(at, ':', (size_t)(end - at));
    char* p = colon != NULL ? colon + 1 : at;
    while (p < end) {
      while (p < end && (*p == ' ' || *p == ',')) ++p;
      if (p >= end) break;
      // strtol moves p past the number. A single card is a range from itself to itself; "2-4, 7"
      // adds one to each of 2, 3, 4 and 7.
      long first = strtol(p, &p, 10), last = first;
      if (*p == '-') last = strtol(p + 1, &p, 10);
      for (long card = first; card <= last; ++card)
        if (card >= 1 && card <= s.cards) ++wanted[card];
    }
    at = *end == '\n' ? end + 1 : end;
  }
  // What can be handed over is the smaller of the two figures: 3 spares of a card wanted twice
  // print as x2.
  for (int card = 1; card <= s.cards; ++card)
    if (spares[card] > wanted[card]) spares[card] = wanted[card];
  Buffer out = {NULL, 0, 0};
  PutSpares(&out, spares, s.cards);
  Flush(&out);
  return 0;
}

// "CARD,COUNT" lines into the set file, written anew beside it and renamed over it.
static int Import(const char* file, const char* listFile) {
  size_t size = 0;
  short* counts = (short*)(ReadWhole(file, &size));
  char* text = ReadWhole(listFile, &size);
  if (counts == NULL || text == NULL) return 66;
  // size now holds the list's length, so the set file's length is asked for separately.
  size_t setSize = 0;
  {
    struct stat st;
    if (stat(file, &st) != 0) return 2;
    setSize = (size_t)(st.st_size);
  }
  // Kept apart from the output because the total, printed first, is known only at the end. At most
  // ten short lines go in, far below the size at which Put would flush them ahead of it.
  Buffer changes = {NULL, 0, 0};
  long changed = 0;
  for (char* at = text; *at != 0;) {
    char* end;
    const long card = strtol(at, &end, 10);
    // The first strtol stops at the comma, and end + 1 steps over it.
    const long count = strtol(end + 1, &end, 10);
    // Compared with the count as it stands now, so a card listed twice with two new values counts
    // as two changes.
    if (counts[card] != count) {
      if (changed < 10) {
        PutText(&changes, "  ");
        PutNumber(&changes, (int)(card));
        PutText(&changes, ": ");
        if (counts[card] < 0) PutText(&changes, "-");
        PutNumber(&changes, counts[card] < 0 ? -counts[card] : counts[card]);
        PutText(&changes, " -> ");
        if (count < 0) PutText(&changes, "-");
        PutNumber(&changes, (int)(count < 0 ? -count : count));
        PutText(&changes, "\n");
      }
      ++changed;
      counts[card] = (short)(count);
    }
    at = *end == '\n' ? end + 1 : end;
  }
  const int fd = open(".bare.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The new file is written and synced before the rename, so the set's name is not moved to data
  // still waiting to reach the disk.
  if (fd < 0 || write(fd, counts, setSize) != (ssize_t)(setSize) || fdatasync(fd) != 0 || close(fd) != 0) return 101;
  if (rename(".bare.tmp", file) != 0) return 5;
  const int dir = open(".", O_RDONLY | O_DIRECTORY);
  // The rename is a change to the directory, so the directory is synced as well.
  if (dir < 0 || fsync(dir) != 0) return 5;
  close(dir);
  Buffer out = {NULL, 0, 0};
  PutNumber(&out, (int)(changed));
  PutText(&out, changed == 1 ? " card changed" : " cards changed");
  PutText(&out, changed == 0 ? "\n" : ":\n");
  Put(&out, changes.data, changes.size);
  // The total covers every change, the list the first ten: 12 changes end with "... and 2 more".
  if (changed > 10) {
    PutText(&out, "  ... and ");
    PutNumber(&out, (int)(changed - 10));
    PutText(&out, " more\n");
  }
  Flush(&out);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "status") == 0) return Status();
  // Without K, 0 is passed, which Missing takes as all sets.
  if ((argc == 3 || argc == 4) && strcmp(argv[1], "missing") == 0) return Missing(argv[2], argc == 4 ? atoi(argv[3]) : 0);
  if (argc == 2 && strcmp(argv[1], "missing") == 0) return MissingOfDirectory();
  if (argc == 3 && strcmp(argv[1], "spares") == 0) return SparesOf(argv[2]);
  if (argc == 4 && strcmp(argv[1], "match") == 0) return Match(argv[2], argv[3]);
  if (argc == 4 && strcmp(argv[1], "import") == 0) return Import(argv[2], argv[3]);
  // Returns before any file is read or any output made.
  if (argc == 2 && strcmp(argv[1], "--version") == 0) return 0;
  fprintf(stderr, "usage: cardolog_bare status | missing [SET.SET [K]] | spares SET.SET | match SET.SET FILE |"
                  " import SET.SET FILE | --version\n");
  return 64;
}
