"""A damaged save in the browser's storage: the browser build keeps its save folder in IndexedDB
(emscripten's IDBFS: a database named after the folder, one record per file under its path).
A stored prefs.db made garbage is set aside under the desktop's name for it, reported on the
page's error output, and the game starts afresh. Run by web_test.py."""
import json
import re
import unittest

import web_test as W
from cdp import Browser

STORED = "/save/prefs.db"
# Not a database: what a write cut short by a full disk or a broken storage layer leaves. The
# database's write-ahead log is made garbage too: SQLite reads the pages the log holds from the
# log, so a save whose log is sound is read whole whatever its main file holds.
GARBAGE = list(b"trailpark: these bytes are not a database " * 100)
DAMAGED = [STORED, STORED + "-wal"]

# Runs in a page of the game's origin that is not the game: the stored files' records get the
# given bytes; answers each file's first 16 bytes as they were (null for a file not stored).
DAMAGE = """
new Promise((done, fail) => {
  const open = indexedDB.open("/save");
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const store = open.result.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
    const heads = {};
    let left = %(paths)s.length;
    for (const path of %(paths)s) {
      const get = store.get(path);
      get.onerror = () => fail(get.error);
      get.onsuccess = () => {
        const entry = get.result;
        heads[path] = entry ? Array.from(entry.contents.slice(0, 16)) : null;
        if (entry) {
          entry.contents = new Uint8Array(%(bytes)s);
          entry.timestamp = new Date();
          store.put(entry, path).onerror = (e) => fail(e.target.error);
        }
      };
    }
    store.transaction.oncomplete = () => done(heads);
    store.transaction.onerror = () => fail(store.transaction.error);
  };
})
"""
DAMAGED_LINE = (r"prefs: the database /save/prefs\.db is damaged \(.*\); moved it to "
                r"(/save/prefs\.db\.broken-\d{8}T\d{6}(?:-\d+)?) and started with empty "
                r"preferences")


def damaged_lines(page):
    return [m for m in (re.search(DAMAGED_LINE, line) for line in page.eval("tp.log")) if m]


class DamagedSave(unittest.TestCase):
    def test_a_damaged_stored_save_is_set_aside_reported_and_the_game_starts_afresh(self):
        with Browser() as b:
            page = W.open_game(b, "?script=web_one_write")
            page.wait("'tp.test.written' in tp.state().prefs && tp.save.allStored()", 60,
                      "the write in the browser's storage")
            # The save is damaged while no game runs: a page of the same origin that is not the
            # game (the server's answer for a missing file).
            page.navigate(f"{W.ADDRESS}/no-game-here")
            page.wait("document.readyState === 'complete' && typeof tp === 'undefined'", 30)
            heads = page.eval(DAMAGE % {"paths": json.dumps(DAMAGED), "bytes": json.dumps(GARBAGE)},
                              await_promise=True)
            self.assertEqual(bytes(heads[STORED] or []), b"SQLite format 3\0", heads)

            url = f"{W.ADDRESS}/?ad-consent=not-required"
            page.navigate(url)
            W.wait_first_frame(page, url)
            lines = damaged_lines(page)
            self.assertEqual(len(lines), 1, page.eval("tp.log.join('\\n')"))
            aside = lines[0].group(1)
            # Started afresh: the write before is gone; the damaged copy is kept as it was found.
            self.assertNotIn("tp.test.written", W.state(page)["prefs"])
            kept = page.eval(f"Array.from(FS.readFile({json.dumps(aside)}))")
            self.assertEqual(kept, GARBAGE)

            # The fresh save and the copy set aside are both stored: the next start finds a
            # sound save and reports nothing.
            page.wait("tp.save.allStored()", 30, "the fresh save in the browser's storage")
            page.eval("tp.firstFrameMs = null")  # set again by the reloaded page
            page.send("Page.reload")
            W.wait_first_frame(page, url)
            self.assertEqual(damaged_lines(page), [])
            names = page.eval("FS.readdir('/save')")
            self.assertIn("prefs.db", names)
            self.assertIn(aside.rsplit("/", 1)[1], names)
            self.assertEqual(page.eval(f"Array.from(FS.readFile({json.dumps(aside)}))"), GARBAGE)
