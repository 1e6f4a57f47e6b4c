// SPDX-License-Identifier: MIT
// The shell commands' limit: plain C doing the same work on the same files
// with nothing but the C library, for the shell-commands bench to stand each
// figure beside. Same bytes out as `cardolog status|export|add|--version`
// for a set with a plain ASCII full name; no checks beyond what the work needs.
// The work of add includes making sure, before each write, that the set's
// name still names the open file: a read of the file's inotify watch, and a
// stat of the name after a notice; add-unchecked leaves that out, to show
// what it costs. Both sync the set before each piece of verdicts goes out,
// as cardolog does.
//   bare status NAME   bare export NAME   bare add NAME <numbers   bare version
//   bare add-unchecked NAME <numbers   bare create NAME CARDS SETS FULLNAME
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kPiece = 64 * 1024 };

static char out[kPiece];
static size_t outLength;
// A file whose writes the output reports: synced before any output goes.
static int syncedBeforeOutput = -1;

static void Flush(void) {
  if (syncedBeforeOutput >= 0 && outLength > 0 && fdatasync(syncedBeforeOutput) != 0) exit(74);
  size_t done = 0;
  while (done < outLength) {
    const ssize_t n = write(1, out + done, outLength - done);
    if (n <= 0) exit(74);
    done += (size_t)n;
  }
  outLength = 0;
}

static void Put(const char* bytes, size_t length) {
  if (outLength + length > sizeof out) Flush();
  memcpy(out + outLength, bytes, length);
  outLength += length;
}

static void PutText(const char* text) { Put(text, strlen(text)); }

struct Set {
  int fd;
  int32_t cards;
  int sets;
  char name[256];
  int16_t* counts;
};

static struct Set OpenSet(const char* base, int flags) {
  struct Set set;
  char path[512];
  snprintf(path, sizeof path, "%s.INF", base);
  FILE* info = fopen(path, "r");
  if (info == NULL || fgets(set.name, sizeof set.name, info) == NULL) exit(2);
  set.name[strcspn(set.name, "\r\n")] = '\0';
  char line[16];
  set.sets = fgets(line, sizeof line, info) != NULL ? atoi(line) : 0;
  fclose(info);
  snprintf(path, sizeof path, "%s.SET", base);
  set.fd = open(path, flags);
  struct stat st;
  if (set.fd < 0 || fstat(set.fd, &st) != 0) exit(2);
  set.cards = (int32_t)(st.st_size / 2) - 1;
  set.counts = NULL;
  return set;
}

static void ReadCounts(struct Set* set) {
  const size_t bytes = (size_t)(set->cards + 1) * 2;
  set->counts = malloc(bytes);
  if (set->counts == NULL || pread(set->fd, set->counts, bytes, 0) != (ssize_t)bytes) exit(100);
}

static void Percent(char* text, size_t size, long part, long whole) {
  snprintf(text, size, "%.1f%%", whole > 0 ? 100.0 * (double)part / (double)whole : 0.0);
}

static int Status(const char* base) {
  struct Set set = OpenSet(base, O_RDONLY);
  ReadCounts(&set);
  long* withCount = calloc((size_t)set.sets + 1, sizeof(long));
  for (int32_t card = 1; card <= set.cards; ++card) {
    int count = set.counts[card];
    withCount[count < 0 ? 0 : count > set.sets ? set.sets : count]++;
  }
  // The spares: the discards in NAME.SPR (when there is one) and the copies beyond the sets.
  long spareCopies = 0, spareCards = 0;
  {
    char path[512];
    snprintf(path, sizeof path, "%s.SPR", base);
    int16_t* discards = calloc((size_t)set.cards + 1, sizeof(int16_t));
    const int fd = open(path, O_RDONLY);
    if (fd >= 0) {
      if (pread(fd, discards, ((size_t)set.cards + 1) * 2, 0) < 0) exit(74);
      close(fd);
    }
    for (int32_t card = 1; card <= set.cards; ++card) {
      const long beyond = set.counts[card] > set.sets ? set.counts[card] - set.sets : 0;
      const long copies = (discards[card] > 0 ? discards[card] : 0) + beyond;
      spareCopies += copies;
      spareCards += copies > 0;
    }
    free(discards);
  }
  char line[128], percent[16];
  PutText("set name:  ");
  PutText(set.name);
  PutText("\nset file:  ");
  PutText(base);
  snprintf(line, sizeof line, ".SET\ncards:     %ld\nsets:      %d\nspares:    %ld copies of %ld cards\n\n",
           (long)set.cards, set.sets, spareCopies, spareCards);
  PutText(line);
  snprintf(line, sizeof line, "%-5s %7s %7s %8s %8s\n", "set", "held", "of", "percent", "missing");
  PutText(line);
  long held = 0;
  long* heldBy = calloc((size_t)set.sets + 2, sizeof(long));
  for (int k = set.sets; k >= 1; --k) heldBy[k] = held += withCount[k];
  for (int k = 1; k <= set.sets; ++k) {
    Percent(percent, sizeof percent, heldBy[k], set.cards);
    snprintf(line, sizeof line, "%-5d %7ld %7ld %8s %8ld\n", k, heldBy[k], (long)set.cards, percent,
             set.cards - heldBy[k]);
    PutText(line);
  }
  const long all = set.sets >= 1 ? heldBy[set.sets] : 0;
  Percent(percent, sizeof percent, all, set.cards);
  snprintf(line, sizeof line, "%-5s %7ld %7ld %8s %8ld\n", "all", all, (long)set.cards, percent, set.cards - all);
  PutText(line);
  Flush();
  return 0;
}

static int Export(const char* base) {
  struct Set set = OpenSet(base, O_RDONLY);
  ReadCounts(&set);
  char line[512];
  snprintf(line, sizeof line, "; CARDOLOG v2.01 Export for Set %s.SET\r\n;\r\n;Card    \r\n\r\n;----    ", base);
  PutText(line);
  for (int k = 1; k <= set.sets; ++k) PutText("-  ");
  PutText("\r\n");
  for (int32_t card = 1; card <= set.cards; ++card) {
    int n = snprintf(line, sizeof line, "%ld      ", (long)card);
    const int digits = n - 6;  // one and two digits are padded to three
    if (digits < 3) {
      memset(line + n, ' ', (size_t)(3 - digits));
      n += 3 - digits;
    }
    for (int k = 1; k <= set.sets; ++k) {
      memcpy(line + n, set.counts[card] >= k ? "X  " : "   ", 3);
      n += 3;
    }
    memcpy(line + n, "\r\n", 2);
    Put(line, (size_t)n + 2);
  }
  Flush();
  return 0;
}

static int Add(const char* base, int checked) {
  struct Set set = OpenSet(base, O_RDWR);
  char path[512];
  snprintf(path, sizeof path, "%s.SET", base);
  struct stat opened;
  if (fstat(set.fd, &opened) != 0) exit(2);
  const int notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  char self[64];
  snprintf(self, sizeof self, "/proc/self/fd/%d", set.fd);
  if (checked && (notices < 0 || inotify_add_watch(notices, self, IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF) < 0))
    exit(2);
  char notice[4096];
  syncedBeforeOutput = set.fd;
  static char in[kPiece + 1];
  size_t have = 0;
  int refused = 0;
  for (;;) {
    const ssize_t n = read(0, in + have, kPiece - have);
    if (n < 0) exit(74);
    have += (size_t)n;
    size_t start = 0;
    for (;;) {
      char* newline = memchr(in + start, '\n', have - start);
      if (newline == NULL && !(n == 0 && start < have)) break;
      const size_t end = newline != NULL ? (size_t)(newline - in) : have;
      in[end] = '\0';
      char* text = in + start;
      start = end + 1 > have ? have : end + 1;
      if (*text == '\0') continue;
      char* rest;
      const long card = strtol(text, &rest, 10);
      char verdict[64];
      if (*rest != '\0' || card < 1 || card > set.cards) {
        snprintf(verdict, sizeof verdict, "refused: not a card of this set");
        refused = 1;
      } else {
        int16_t count;
        if (pread(set.fd, &count, 2, card * 2) != 2) exit(100);
        if (count < set.sets) {
          const int16_t raised = (int16_t)(count + 1);
          struct stat named;
          if (checked && read(notices, notice, sizeof notice) > 0 &&
              (stat(path, &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino))
            exit(2);
          if (pwrite(set.fd, &raised, 2, card * 2) != 2) exit(101);
          snprintf(verdict, sizeof verdict, "FILE into set #%d", count + 1);
        } else {
          snprintf(verdict, sizeof verdict, "DISCARD, in all sets");
        }
      }
      char line[128];
      const int length = snprintf(line, sizeof line, "%-8s  %s\n", text, verdict);
      Put(line, (size_t)length);
    }
    memmove(in, in + start, have - start);
    have -= start;
    if (n == 0) break;
  }
  Flush();
  fdatasync(set.fd);
  return refused ? 65 : 0;
}

static void SyncDirectory(void) {
  const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) exit(74);
  close(fd);
}

// Both files under temporary names, each synced, the directory synced after
// each is made (as cardolog does), then the info file and the set file
// renamed into place, the directory synced after each rename.
static int Create(const char* base, const char* cardsText, const char* setsText, const char* fullName) {
  const long cards = atol(cardsText);
  const size_t bytes = (size_t)(cards + 1) * 2;
  char* zeros = calloc(bytes, 1);
  const int set = open(".bare-set.tmp", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (zeros == NULL || set < 0) exit(73);
  SyncDirectory();
  if (pwrite(set, zeros, bytes, 0) != (ssize_t)bytes || fdatasync(set) != 0 || close(set) != 0) exit(74);
  const int info = open(".bare-inf.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (info < 0) exit(73);
  SyncDirectory();
  char text[512];
  const int length = snprintf(text, sizeof text, "%s\r\n%s\r\n", fullName, setsText);
  if (write(info, text, (size_t)length) != length || fdatasync(info) != 0 || close(info) != 0) exit(74);
  char path[512];
  snprintf(path, sizeof path, "%s.INF", base);
  if (rename(".bare-inf.tmp", path) != 0) exit(74);
  SyncDirectory();
  snprintf(path, sizeof path, "%s.SET", base);
  if (rename(".bare-set.tmp", path) != 0) exit(74);
  SyncDirectory();
  free(zeros);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 6 && strcmp(argv[1], "create") == 0) return Create(argv[2], argv[3], argv[4], argv[5]);
  if (argc == 2 && strcmp(argv[1], "version") == 0) {
    PutText("cardolog (CARDOLOG) 2.01\n"
            "Copyright (c) 2026 The CARDOLOG authors\n"
            "License MIT: <https://spdx.org/licenses/MIT.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
    Flush();
    return 0;
  }
  if (argc != 3) return 64;
  if (strcmp(argv[1], "status") == 0) return Status(argv[2]);
  if (strcmp(argv[1], "export") == 0) return Export(argv[2]);
  if (strcmp(argv[1], "add") == 0) return Add(argv[2], 1);
  if (strcmp(argv[1], "add-unchecked") == 0) return Add(argv[2], 0);
  return 64;
}
