#!/usr/bin/python3
"""Times the page ravo.html in headless Chromium against the native program
on the same lists, and measures the page and the browser's memory.

usage: bench/page.py PAGE PROGRAM [MEGABYTES...]   (from the repo root;
default 3.5 and 100)

For each size, a list of that many megabytes (bench/make_station_list.py,
with its 200 presets) is converted by the native program (the best of 3
runs, wall time) and by the page (the best of 3, from the click on Convert
to the result shown, the worker ready, as the page itself measures it).
The page's load file is saved and compared with the program's. Memory: the
most that the browser's processes held at once (their resident set, summed)
while the page converted, less what they held before. No time is asserted.
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

page = os.path.abspath(sys.argv[1])
program = os.path.abspath(sys.argv[2])
sizes = [float(s) for s in sys.argv[3:]] or [3.5, 100.0]
work = tempfile.mkdtemp(prefix="ravo-page-bench-")
downloads = os.path.join(work, "downloads")
os.mkdir(downloads)
profile = os.path.join(work, "profile")


def browser_rss():
    """The resident memory of the browser's processes, in bytes."""
    total = 0
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            if profile.encode() not in open(f"/proc/{pid}/cmdline", "rb").read():
                continue
            for line in open(f"/proc/{pid}/status"):
                if line.startswith("VmRSS:"):
                    total += int(line.split()[1]) * 1024
        except OSError:
            pass
    return total


options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for argument in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile]:
    options.add_argument(argument)
if os.geteuid() == 0:
    options.add_argument("--no-sandbox")
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})


def page_run(list_path, presets_path, save=False):
    driver.get("file://" + page)
    form = driver.find_element(By.ID, "files")
    while form.get_attribute("data-ready") != "true":
        time.sleep(0.02)
    driver.find_element(By.ID, "list").send_keys(list_path)
    driver.find_element(By.ID, "presets").send_keys(presets_path)
    base = browser_rss()
    peak = [base]
    running = [True]

    def sample():
        while running[0]:
            peak[0] = max(peak[0], browser_rss())
            time.sleep(0.02)

    sampler = threading.Thread(target=sample)
    sampler.start()
    driver.find_element(By.ID, "convert").click()
    result = driver.find_element(By.ID, "result")
    while result.get_attribute("data-state") is None:
        time.sleep(0.02)
    running[0] = False
    sampler.join()
    if result.get_attribute("data-state") != "converted":
        sys.exit("the page failed: " + driver.find_element(By.ID, "summary").text)
    saved = None
    if save:
        for name in os.listdir(downloads):
            os.remove(os.path.join(downloads, name))
        driver.find_element(By.ID, "save").click()
        path = os.path.join(downloads, "VUVORUZ.OUT")
        while not os.path.exists(path) or any(n.endswith(".crdownload") for n in os.listdir(downloads)):
            time.sleep(0.05)
        saved = hashlib.md5(open(path, "rb").read()).hexdigest()
        os.remove(path)
    return float(result.get_attribute("data-seconds")), peak[0] - base, saved


try:
    print(f"ravo.html: {os.path.getsize(page)} bytes")
    for megabytes in sizes:
        folder = os.path.join(work, f"{megabytes:g}")
        os.mkdir(folder)
        list_path = os.path.join(folder, "ilgsteng.txt")
        presets_path = os.path.join(folder, "PRESETS.TXT")
        subprocess.run([sys.executable, "bench/make_station_list.py", "--megabytes", f"{megabytes:g}",
                        list_path, presets_path], check=True)
        native = []
        for _ in range(3):
            start = time.perf_counter()
            subprocess.run([program], input=b"\n", stdout=subprocess.DEVNULL, cwd=folder, check=True)
            native.append(time.perf_counter() - start)
        expected = hashlib.md5(open(os.path.join(folder, "VUVORUZ.OUT"), "rb").read()).hexdigest()
        out_size = os.path.getsize(os.path.join(folder, "VUVORUZ.OUT"))
        os.remove(os.path.join(folder, "VUVORUZ.OUT"))
        runs = [page_run(list_path, presets_path, save=(i == 0)) for i in range(3)]
        seconds = min(r[0] for r in runs)
        memory = max(r[1] for r in runs)
        same = "the same bytes" if runs[0][2] == expected else "DIFFERENT bytes"
        print(f"{megabytes:g} MB list ({out_size} bytes of load file): native {min(native):.3f} s, "
              f"page {seconds:.3f} s ({seconds / min(native):.1f} times), {same}; "
              f"browser memory {memory / 2**20:.0f} MiB more while converting")
        shutil.rmtree(folder)
finally:
    driver.quit()
    shutil.rmtree(work, ignore_errors=True)
