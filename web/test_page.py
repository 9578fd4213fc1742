#!/usr/bin/python3
"""The page in a real browser: headless Chromium, driven by chromedriver,
opens ravo.html from file://, is given the two files through its inputs,
converts, and saves VUVORUZ.OUT; the saved bytes, the report of a failure
and the console's text must be the native program's for the same files.
The count of entries and the first row of the page's table must be those
of the load file read as README.md reads it (Python's csv), and the page
must have asked for nothing but itself.

usage: test_page.py PAGE PROGRAM [--small-page PAGE] (run from the repo root)

PROGRAM is the native ravo. With --small-page, a page built with little
memory, whose run on a 4 MB list ends in "Out of string space".
"""
import argparse
import base64
import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

parser = argparse.ArgumentParser()
parser.add_argument("page")
parser.add_argument("program")
parser.add_argument("--small-page")
args = parser.parse_args()
PAGE = os.path.abspath(args.page)
PROGRAM = os.path.abspath(args.program)
work = tempfile.mkdtemp(prefix="ravo-page-test-")
downloads = os.path.join(work, "downloads")
os.mkdir(downloads)


def meanings():
    """What doc/failures.txt says each message means, its first line."""
    first = {}
    message = None
    for line in open("doc/failures.txt", encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("= "):
            message = line[2:]
        elif message and line and not line.startswith(("#", "@", "posix:", "windows:")):
            first.setdefault(message, line)
    return first


MEANINGS = meanings()


def native(list_bytes, presets_bytes):
    """The native program's run on the files: its console text, and the
    load file it leaves (None where it makes none)."""
    folder = tempfile.mkdtemp(dir=work)
    if list_bytes is not None:
        open(os.path.join(folder, "ilgsteng.txt"), "wb").write(list_bytes)
    if presets_bytes is not None:
        open(os.path.join(folder, "PRESETS.TXT"), "wb").write(presets_bytes)
    run = subprocess.run([PROGRAM], input=b"\r\n", stdout=subprocess.PIPE, cwd=folder, check=False)
    out = os.path.join(folder, "VUVORUZ.OUT")
    load_file = open(out, "rb").read() if os.path.exists(out) else None
    shutil.rmtree(folder)
    return run.returncode, run.stdout, load_file


def loader_rows(load_file):
    """The load file as README.md's recipe reads it: continued lines joined,
    then CSV; the header and the rows."""
    data = load_file.replace(b"\\\r\n", b"")
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("latin-1")
    rows = list(csv.reader(io.StringIO(text, newline="")))
    return rows[0], rows[1:]


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(dir=work)
    for argument in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    return driver


def wait(condition, what, seconds=120):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    sys.exit(f"waited {seconds} s for {what}")


def requests_of(driver):
    """What the page asked for since the last call: every request the
    browser's network layer saw, and every refusal of the page's policy."""
    asked = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            asked.append(message["params"]["request"]["url"])
    refused = [entry["message"] for entry in driver.get_log("browser")
               if "Content Security Policy" in entry["message"]]
    return asked, refused


DROP = """
    var zone = document.getElementById(arguments[0]);
    var bytes = Uint8Array.from(atob(arguments[1]), function (c) { return c.charCodeAt(0); });
    var dropped = new DataTransfer();
    dropped.items.add(new File([bytes], arguments[2]));
    zone.dispatchEvent(new DragEvent("dragover", {dataTransfer: dropped, bubbles: true, cancelable: true}));
    zone.dispatchEvent(new DragEvent("drop", {dataTransfer: dropped, bubbles: true, cancelable: true}));"""


def convert(driver, page, list_path, presets_path, no_presets=False, drop=False, reload=True):
    """One run of the page, from a fresh load: what it shows, and the bytes
    that its save button saves (None where it offers none). With `drop`,
    the files are dropped on their boxes rather than chosen. Without
    `reload`, the run follows the one before on the same page, with the
    files given now and those chosen before where none is given."""
    requests_of(driver)  # what the browser did before the page is not the page's
    if reload:
        driver.get("file://" + page)
    else:
        driver.execute_script("delete document.getElementById('result').dataset.state;")
    for path, zone, box in ((list_path, "list-zone", "list"), (presets_path, "presets-zone", "presets")):
        if path and drop:
            driver.execute_script(DROP, zone, base64.b64encode(open(path, "rb").read()).decode(),
                                  os.path.basename(path))
        elif path:
            driver.find_element(By.ID, box).send_keys(path)
    if driver.find_element(By.ID, "no-presets").is_selected() != no_presets:
        driver.find_element(By.ID, "no-presets").click()
    driver.find_element(By.ID, "convert").click()
    result = driver.find_element(By.ID, "result")
    state = wait(lambda: result.get_attribute("data-state"), "the page's result")
    shown = {
        "state": state,
        "entries": result.get_attribute("data-entries"),
        "summary": driver.find_element(By.ID, "summary").text,
        "console": driver.find_element(By.ID, "console").get_attribute("textContent"),
        "report": driver.find_element(By.ID, "report").get_attribute("textContent"),
        "meaning": driver.find_element(By.ID, "meaning").get_attribute("textContent"),
        "header": [th.get_attribute("textContent") for th in driver.find_elements(By.CSS_SELECTOR, "#rows thead th")],
        "first": [td.get_attribute("textContent") for td in driver.find_elements(By.CSS_SELECTOR, "#rows tbody tr:first-child td")],
        "saved": None,
    }
    save = driver.find_element(By.ID, "save")
    if save.is_displayed():
        for name in os.listdir(downloads):
            os.remove(os.path.join(downloads, name))
        save.click()
        saved = os.path.join(downloads, "VUVORUZ.OUT")
        wait(lambda: os.path.exists(saved) and not any(n.endswith(".crdownload") for n in os.listdir(downloads)),
             "the saved VUVORUZ.OUT")
        shown["saved"] = open(saved, "rb").read()
        os.remove(saved)
    asked, refused = requests_of(driver)
    own = [url for url in asked if url != "file://" + page and not url.startswith("blob:null/")]
    if own or refused:
        sys.exit(f"the page asked for {own}, and its policy refused {refused}")
    return shown


def check_policy(driver):
    """The page's policy lets its own style and script run by their hashes,
    and no other inline script: the page's are taken, nothing of them is
    refused, and a script put in the page afterwards is."""
    requests_of(driver)
    driver.get("file://" + PAGE)
    policy = driver.find_element(By.CSS_SELECTOR, 'meta[http-equiv="Content-Security-Policy"]').get_attribute("content")
    if "unsafe-inline" in policy or policy.count("'sha256-") != 2:
        sys.exit(f"the page's policy allows inline code by other than its hashes: {policy}")
    wait(lambda: driver.find_element(By.ID, "files").get_attribute("data-ready"), "the page's script and its converter")
    colour = driver.execute_script("return getComputedStyle(document.getElementById('convert')).backgroundColor")
    _, refused = requests_of(driver)
    if refused or colour != "rgb(0, 80, 179)":
        sys.exit(f"the page's own style or script was refused: {refused}, the button's colour {colour}")
    ran = driver.execute_script("""
        var script = document.createElement("script");
        script.textContent = "window.injected = true;";
        document.body.appendChild(script);
        return window.injected === true;""")
    _, refused = requests_of(driver)
    if ran or not any("script-src" in v for v in refused):
        sys.exit(f"an inline script put in the page ran ({ran}); the policy said {refused}")
    print("the page's policy: its own style and script by their SHA-256, an inline script put in refused")


def check_listener(driver, list_path, presets_path, load_file):
    """The page as a listener with a keyboard and a small screen meets it:
    Tab reaches the boxes and Convert in that order, Enter converts and
    puts the focus on the save button, Enter there saves the program's
    bytes; a status line says the result; at a phone's width (390 px) and
    at 200 % zoom (640 px at twice the pixels) nothing but the table of
    rows is wider than the screen."""
    for width, scale in ((1280, 1), (390, 1), (640, 2)):
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": width, "height": 800, "deviceScaleFactor": scale, "mobile": width < 500})
        driver.get("file://" + PAGE)
        driver.find_element(By.ID, "list").send_keys(list_path)
        driver.find_element(By.ID, "presets").send_keys(presets_path)
        driver.execute_script("document.activeElement.blur();")
        order = []
        for _ in range(4):
            ActionChains(driver).send_keys(Keys.TAB).perform()
            order.append(driver.switch_to.active_element.get_attribute("id"))
        if order != ["list", "presets", "no-presets", "convert"]:
            sys.exit(f"Tab goes {order}")
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        result = driver.find_element(By.ID, "result")
        wait(lambda: result.get_attribute("data-state"), "the page's result")
        focused = driver.switch_to.active_element.get_attribute("id")
        summary = driver.find_element(By.ID, "summary").text
        status = driver.find_element(By.ID, "status").get_attribute("textContent")
        if focused != "save" or status != summary:
            sys.exit(f"after Enter on Convert, the focus is on {focused!r}, the status says {status!r}")
        overflow = driver.execute_script("""
            var width = document.documentElement.clientWidth;
            return document.documentElement.scrollWidth > width ? "the page" : Array.from(
                document.querySelectorAll("main > *, fieldset, button, .failure, .wide")).filter(function (e) {
                  return e.getBoundingClientRect().right > width + 0.5; }).map(function (e) {
                  return e.tagName + "#" + e.id; }).join(" ");""")
        if overflow:
            sys.exit(f"at {width} px, {scale} times: wider than the screen: {overflow}")
        if width == 1280:
            for name in os.listdir(downloads):
                os.remove(os.path.join(downloads, name))
            ActionChains(driver).send_keys(Keys.ENTER).perform()
            saved = os.path.join(downloads, "VUVORUZ.OUT")
            wait(lambda: os.path.exists(saved) and not any(n.endswith(".crdownload") for n in os.listdir(downloads)),
                 "VUVORUZ.OUT saved from the keyboard")
            if open(saved, "rb").read() != load_file:
                sys.exit("VUVORUZ.OUT saved from the keyboard is not the program's")
            os.remove(saved)
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    requests_of(driver)
    print("a listener's keyboard, a phone's width and 200 % zoom: Tab, Enter, the status line, nothing too wide")


def write(name, data):
    path = os.path.join(work, name)
    open(path, "wb").write(data)
    return path


def check(driver, case, list_bytes, presets_bytes, no_presets=False, page=PAGE, drop=False, reload=True):
    list_path = write(case + ".list", list_bytes) if list_bytes is not None else None
    presets_path = write(case + ".presets", presets_bytes) if presets_bytes is not None else None
    status, console, load_file = native(list_bytes, b"" if no_presets else presets_bytes)
    shown = convert(driver, page, list_path, presets_path, no_presets, drop, reload)
    problems = []
    if shown["console"].encode("latin-1") != console:
        problems.append(f"the console shows {shown['console']!r}, the program {console!r}")
    if status == 0:
        if shown["state"] != "converted":
            problems.append(f"the page failed: {shown['summary']}")
        if shown["saved"] != load_file:
            problems.append("the saved VUVORUZ.OUT is not the program's")
        header, rows = loader_rows(load_file)
        if shown["entries"] != str(len(rows)):
            problems.append(f"{shown['entries']} entries shown, {len(rows)} in the load file")
        if rows and (shown["header"] != header or shown["first"] != rows[0]):
            problems.append(f"the table shows {shown['header'][:3]}... {shown['first'][:3]}..., the load file {rows[0][:3]}...")
        if no_presets and "without presets" not in shown["summary"]:
            problems.append(f"the page does not say it converted without presets: {shown['summary']}")
        what = f"{len(rows)} entries, {len(load_file)} bytes"
    else:
        report = console.rstrip(b"\r\n").split(b"\r\n")[-1].decode("latin-1")
        if shown["state"] != "failed" or shown["report"] != report:
            problems.append(f"the page reports {shown['report']!r}, the program {report!r}")
        message = next((m for m in sorted(MEANINGS, key=len, reverse=True) if report.startswith(m)), None)
        if not message or not shown["meaning"].startswith(MEANINGS[message]):
            problems.append(f"the page says {shown['meaning']!r} of {report!r}")
        # The rows before the failure are offered where the program keeps
        # some, and only there.
        kept = load_file if load_file else None
        if shown["saved"] != kept:
            problems.append(f"the page offers {None if shown['saved'] is None else len(shown['saved'])} bytes, "
                            f"the program keeps {None if kept is None else len(kept)}")
        elif kept:
            _, rows = loader_rows(kept)
            if shown["entries"] != str(len(rows)) or (rows and shown["first"] != rows[0]):
                problems.append(f"{shown['entries']} entries shown, {len(rows)} in the rows kept; "
                                f"the table's first row {shown['first'][:3]}..., theirs {rows[0][:3] if rows else None}")
        what = f"{report}; {len(load_file) if load_file else 'no'} bytes kept"
    if problems:
        sys.exit(f"{case}:\n  " + "\n  ".join(problems))
    print(f"{case}: as the program: {what}")


def main():
    examples_list = open("examples/ilgsteng.txt", "rb").read()
    examples_presets = open("examples/PRESETS.TXT", "rb").read()
    utf8 = lambda b: b.decode("latin-1").encode("utf-8")
    lf = lambda b: b.replace(b"\r\n", b"\n")
    lf_cr = lambda b: b.replace(b"\r\n", b"\n\r")
    subprocess.run([sys.executable, "bench/make_station_list.py", "--megabytes", "4",
                    os.path.join(work, "big.txt"), os.path.join(work, "big.presets")], check=True)
    subprocess.run([sys.executable, "bench/make_station_list.py", "--accented", "--seed", "2", "--megabytes", "4",
                    os.path.join(work, "accented.txt")], check=True)
    big = open(os.path.join(work, "big.txt"), "rb").read()
    big_presets = open(os.path.join(work, "big.presets"), "rb").read()
    accented = open(os.path.join(work, "accented.txt"), "rb").read()
    first_key = examples_list.split(b"\r\n")[0].split()[0]
    accented_presets = utf8(f"; accented codes\r\n{first_key.decode()} \u00f1 \u00e9\r\n".encode("latin-1"))
    too_many = b"".join(f"{9000 + n}.0 A 1\r\n".encode() for n in range(201))

    driver = browser()
    try:
        check_policy(driver)
        check_listener(driver, os.path.abspath("examples/ilgsteng.txt"), os.path.abspath("examples/PRESETS.TXT"),
                       native(examples_list, examples_presets)[2])
        check(driver, "the examples", examples_list, examples_presets)
        check(driver, "the examples dropped on their boxes", examples_list, examples_presets, drop=True)
        check(driver, "the examples saved as UTF-8", utf8(examples_list), utf8(examples_presets))
        check(driver, "the examples with LF line ends", lf(examples_list), lf(examples_presets))
        check(driver, "the examples with LF CR line ends", lf_cr(examples_list), lf_cr(examples_presets))
        check(driver, "the examples after a byte-order mark", b"\xef\xbb\xbf" + utf8(examples_list),
              b"\xef\xbb\xbf" + examples_presets)
        check(driver, "accented presets in UTF-8", utf8(examples_list), accented_presets)
        check(driver, "no presets", examples_list, None, no_presets=True)
        check(driver, "a quoted item that holds a line end", examples_list + b' 9500.0 "R. Across\r\nLines" ' +
              b"x" * 300 + b"\r\n", examples_presets)
        check(driver, "a list of 4 MB", big, big_presets)
        check(driver, "an accented list of 4 MB saved as UTF-8", utf8(accented), big_presets)
        # Failures of the list, of the presets, and of memory.
        check(driver, "no station list chosen", None, examples_presets)
        check(driver, "no PRESETS.TXT chosen", examples_list, None)
        check(driver, "a list that ends inside an entry", examples_list + b"   ", examples_presets)
        check(driver, "an item longer than 32767 characters", examples_list + b" 9500.0 " + b"x" * 40000 + b"\r\n",
              examples_presets)
        check(driver, "more than 200 presets", examples_list, too_many)
        check(driver, "PRESETS.TXT that ends in spaces", examples_list, examples_presets + b"  ")
        # Runs one after another on one page, as a listener converts again:
        # each gives the program's bytes and report, whatever the run
        # before it left.
        check(driver, "a list of 4 MB, then on the same page", big, big_presets)
        check(driver, "  a list that ends inside an entry", examples_list + b"   ", examples_presets, reload=False)
        check(driver, "  the examples", examples_list, examples_presets, reload=False)
        check(driver, "  the examples again", examples_list, examples_presets, reload=False)
        check(driver, "  the examples without presets", examples_list, None, no_presets=True, reload=False)
        check(driver, "  more than 200 presets", examples_list, too_many, reload=False)
        if args.small_page:
            small = os.path.abspath(args.small_page)
            list_path = write("memory.list", big)
            presets_path = write("memory.presets", big_presets)
            shown = convert(driver, small, list_path, presets_path)
            report = "Out of string space in module RAVO     at address 1010:0FF0"
            _, _, whole = native(big, big_presets)
            if shown["report"] != report or not shown["meaning"].startswith(MEANINGS["Out of string space"]):
                sys.exit(f"memory: the page reports {shown['report']!r}: {shown['meaning']!r}")
            if not shown["saved"] or not whole.startswith(shown["saved"]):
                sys.exit("memory: the rows before are not offered, or are not the program's")
            print(f"memory that runs out: {report}; the first {len(shown['saved'])} bytes of the load file kept")
        # The page's policy forbids every connection: a request that the
        # page's script would make is refused.
        requests_of(driver)
        driver.get("file://" + PAGE)
        refused = driver.execute_async_script("""
            var done = arguments[arguments.length - 1];
            fetch("http://127.0.0.1:9/").then(function () { done("fetched"); },
                                              function (e) { done("refused"); });""")
        _, violations = requests_of(driver)
        if refused != "refused" or not any("connect-src" in v for v in violations):
            sys.exit(f"a fetch from the page was {refused}; the policy said {violations}")
        print("a fetch from the page: refused by its Content-Security-Policy")
    finally:
        driver.quit()
        shutil.rmtree(work, ignore_errors=True)


main()
