"""The count on a Dask cluster: scripts/cluster/count_on_dask.py run against a
scheduler and three worker processes on 127.0.0.1 (and once on a local
cluster of its own) must print the report of one quenlark-cli count of the
same folder; a worker stopped while it holds a task must change nothing, Dask
running the task again elsewhere.

Usage: dask_count_test.py QUENLARK_CLI SOURCE_DIR
Exits 77 (skipped) when no Python here has Debian's python3-distributed.
"""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

CLI, SOURCE = sys.argv[1], sys.argv[2]
SCRIPT = os.path.join(SOURCE, "scripts", "cluster", "count_on_dask.py")
SETTINGS = ["--format", "10", "--min", "2", "--max", "4", "--subfolders"]
SKIPPED = 77


def python_with_dask():
    for python in ("/usr/bin/python3", sys.executable, shutil.which("python3")):
        if python and subprocess.run([python, "-c", "import distributed"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL).returncode == 0:
            return python
    return None


PYTHON = python_with_dask()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class DaskCount(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="quenlark-dask-")
        self.processes = []
        self.logs = []
        self.folder = os.path.join(self.scratch, "corpus")
        shutil.copytree(os.path.join(SOURCE, "tests", "analysis", "texts"), self.folder)
        os.makedirs(os.path.join(self.folder, "sub"))
        for k in range(8):
            with open(os.path.join(self.folder, "sub", "short%d.txt" % k), "w") as out:
                out.write("the old man and the sea %d and the old man\n" % k)
        self.expected = subprocess.run([CLI, "--folder", self.folder] + SETTINGS, stdout=subprocess.PIPE,
                                       check=True, timeout=60).stdout
        self.assertIn(b"Freq", self.expected)

    def tearDown(self):
        # Every process this test started, and its children, by its group.
        for process in self.processes:
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait(timeout=10)
        for log in self.logs:
            log.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def start(self, command, **options):
        log = open(os.path.join(self.scratch, "log-%d" % len(self.processes)), "wb")
        self.logs.append(log)
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, start_new_session=True, **options)
        self.processes.append(process)
        return process

    def start_cluster(self, workers):
        port = free_port()
        address = "tcp://127.0.0.1:%d" % port
        self.start([PYTHON, "-m", "distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", str(port),
                    "--no-dashboard"])
        deadline = time.monotonic() + 30
        while True:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > deadline:
                    self.fail("the scheduler did not start")
                time.sleep(0.1)
        for k in range(workers):
            # Without a nanny, a stopped worker stays stopped.
            self.start([PYTHON, "-m", "distributed.cli.dask_worker", address, "--nthreads", "1", "--no-nanny",
                        "--no-dashboard", "--host", "127.0.0.1", "--death-timeout", "60",
                        "--local-directory", os.path.join(self.scratch, "worker%d" % k)])
        return address

    def count(self, *options, environment=None, wait=True):
        report = os.path.join(self.scratch, "report.txt")
        command = [PYTHON, SCRIPT, "--cli", CLI, "--folder", self.folder, "--work",
                   os.path.join(self.scratch, "work"), "--report", report] + list(options) + ["--"] + SETTINGS
        process = self.start(command, env=dict(os.environ, **(environment or {})))
        if not wait:
            return process, report
        self.assertEqual(process.wait(timeout=120), 0, self.log_of(process))
        with open(report, "rb") as result:
            return result.read()

    def log_of(self, process):
        with open(os.path.join(self.scratch, "log-%d" % self.processes.index(process)), "rb") as log:
            return log.read().decode("utf-8", "replace")[-3000:]

    def test_a_cluster_of_three_workers_gives_the_one_count(self):
        address = self.start_cluster(3)
        self.assertEqual(self.count("--scheduler", address, "--parts", "5", "--fan-in", "2"), self.expected)

    def test_a_local_cluster_gives_the_one_count(self):
        self.assertEqual(self.count("--local-workers", "2", "--parts", "3"), self.expected)

    def test_a_worker_stopped_while_counting_changes_nothing(self):
        address = self.start_cluster(3)
        process, report = self.count("--scheduler", address, "--parts", "6", "--fan-in", "3",
                                     environment={"QUENLARK_DASK_TASK_DELAY": "1.5"}, wait=False)
        # The first worker to take a task leaves a note of its process.
        work = os.path.join(self.scratch, "work")
        deadline = time.monotonic() + 60
        victim = None
        while victim is None:
            self.assertIsNone(process.poll(), self.log_of(process))
            self.assertLess(time.monotonic(), deadline, "no task started")
            for root, _, names in os.walk(work):
                for name in names:
                    if name.startswith("started-part-"):
                        victim = int(name.split("-")[2])
            time.sleep(0.05)
        worker_pids = {p.pid for p in self.processes}
        self.assertIn(victim, worker_pids)
        os.kill(victim, signal.SIGKILL)
        self.assertEqual(process.wait(timeout=120), 0, self.log_of(process))
        with open(report, "rb") as result:
            self.assertEqual(result.read(), self.expected)


if __name__ == "__main__":
    if PYTHON is None:
        print("Skipped: no Python here can import distributed (Debian's python3-distributed).")
        sys.exit(SKIPPED)
    program = unittest.main(argv=[sys.argv[0]], exit=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)
