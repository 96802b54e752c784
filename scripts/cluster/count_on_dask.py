#!/usr/bin/python3
"""Counts the phrases of a folder on a Dask cluster with quenlark-cli.

The folder's files (in the order a count scans them, as
`quenlark-cli --list-files` prints them) are split into parts; each part is
counted by a task running `quenlark-cli --partial-counts` on a worker, the
partial counts are merged by a tree of tasks running `--merge-counts`, and
the merged count is completed here with `--complete` into exactly the
report one count of the folder gives. Scheduling, moving tasks off a worker
that died and running them again are Dask's: this script only says what
depends on what.

The workers must see the folder, the work folder and quenlark-cli at the
same paths as this script (a shared file system, as on most clusters).

Usage:
  count_on_dask.py --folder DIR --work DIR [--scheduler ADDRESS] [--parts N]
                   [--fan-in K] [--cli PATH] [--report FILE] [-- SETTINGS...]
SETTINGS are quenlark-cli's settings options (--min 2 --format 10 ...),
given alike to every step; --output FILE among them makes the completion
write the output file too. Without --scheduler a local cluster of
--local-workers processes is started.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import uuid

# A test makes every task slow on purpose, so that a worker can be stopped
# while it holds one; the value (seconds) is handed to the tasks.
DELAY_VARIABLE = "QUENLARK_DASK_TASK_DELAY"


def run_cli(command):
    """Runs quenlark-cli; a failure raises with what it printed."""
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise RuntimeError(
            "%s exited with %d: %s"
            % (" ".join(command[:2]), done.returncode, done.stderr.decode("utf-8", "replace").strip())
        )
    return done.stdout


def made_once(work, name, make):
    """Makes the file `name` of the work folder through a name of its own
    first, so that a task run again after its worker died (whose first run
    may have left half a file) never meets the first run's file, and the
    file appears whole or not at all."""
    final = os.path.join(work, name)
    if os.path.exists(final):
        return final
    attempt = os.path.join(work, "%s.%s.partial" % (name, uuid.uuid4().hex))
    try:
        make(attempt)
        os.replace(attempt, final)
    finally:
        if os.path.exists(attempt):
            os.remove(attempt)
    return final


def note_start(work, kind, delay):
    """Leaves a note of the worker's process, and waits `delay` seconds."""
    with open(os.path.join(work, "started-%s-%d-%s" % (kind, os.getpid(), uuid.uuid4().hex)), "w") as note:
        note.write(str(os.getpid()))
    if delay > 0:
        time.sleep(delay)


def count_part(cli, folder, work, index, files, settings, delay):
    note_start(work, "part", delay)
    listing = os.path.join(work, "part-%d.files" % index)
    with open(listing, "w", encoding="utf-8") as out:
        out.write("".join(path + "\n" for path in files))

    def make(path):
        run_cli([cli, "--folder", folder] + settings + ["--partial-counts", path, "--files-from", listing])

    return made_once(work, "part-%d.qrun" % index, make)


def merge_counts(cli, work, name, delay, *runs):
    note_start(work, "merge", delay)

    def make(path):
        run_cli([cli, "--merge-counts", path] + list(runs))

    return made_once(work, name, make)


def split(files, parts):
    """Consecutive stretches of the walk: a part then reads back over the
    file before it only once."""
    parts = max(1, min(parts, len(files)))
    size, extra = divmod(len(files), parts)
    stretches, start = [], 0
    for k in range(parts):
        end = start + size + (1 if k < extra else 0)
        stretches.append(files[start:end])
        start = end
    return stretches


def without_output(settings):
    """The settings less --output FILE, which only the completion uses."""
    kept, skip = [], False
    for arg in settings:
        if skip:
            skip = False
        elif arg == "--output":
            skip = True
        elif not arg.startswith("--output="):
            kept.append(arg)
    return kept


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--folder", required=True)
    parser.add_argument("--work", required=True, help="a folder the workers share, made when missing")
    parser.add_argument("--scheduler", help="the scheduler's address, e.g. tcp://10.0.0.1:8786")
    parser.add_argument("--local-workers", type=int, default=2)
    parser.add_argument("--parts", type=int, default=0, help="default: four per worker")
    parser.add_argument("--fan-in", type=int, default=4, help="partial counts merged by one task")
    parser.add_argument("--cli", default=shutil.which("quenlark-cli") or "quenlark-cli")
    parser.add_argument("--report", help="write the report here instead of standard output")
    parser.add_argument("--retries", type=int, default=2, help="Dask's retries of a task that failed")
    args, settings = parser.parse_known_args(argv)
    if settings and settings[0] == "--":
        settings = settings[1:]
    if args.fan_in < 2:
        parser.error("--fan-in must be at least 2")

    from distributed import Client, LocalCluster

    cli = os.path.abspath(args.cli) if os.path.exists(args.cli) else args.cli
    folder = os.path.abspath(args.folder)
    os.makedirs(args.work, exist_ok=True)
    work = tempfile.mkdtemp(prefix="count-", dir=os.path.abspath(args.work))
    count_settings = without_output(settings)
    delay = float(os.environ.get(DELAY_VARIABLE, "0") or 0)

    files = run_cli([cli, "--folder", folder] + count_settings + ["--list-files"]).decode("utf-8").splitlines()
    if not files:
        print("No files to count in %s" % folder, file=sys.stderr)
        return 1

    cluster = None
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        cluster = LocalCluster(n_workers=args.local_workers, threads_per_worker=1, dashboard_address=None)
        client = Client(cluster)
    try:
        workers = max(1, len(client.scheduler_info().get("workers", {})) or args.local_workers)
        parts = split(files, args.parts or 4 * workers)
        level = [
            client.submit(count_part, cli, folder, work, k, part, count_settings, delay,
                          key="quenlark-part-%d-%s" % (k, os.path.basename(work)), retries=args.retries)
            for k, part in enumerate(parts)
        ]
        depth = 0
        while len(level) > 1:
            depth += 1
            level = [
                client.submit(merge_counts, cli, work, "merge-%d-%d.qrun" % (depth, k), delay,
                              *level[k * args.fan_in:(k + 1) * args.fan_in],
                              key="quenlark-merge-%d-%d-%s" % (depth, k, os.path.basename(work)),
                              retries=args.retries)
                for k in range((len(level) + args.fan_in - 1) // args.fan_in)
            ]
        merged = level[0].result()
    finally:
        client.close()
        if cluster is not None:
            cluster.close()

    report = run_cli([cli] + settings + ["--complete", merged])
    if args.report:
        with open(args.report, "wb") as out:
            out.write(report)
    else:
        sys.stdout.buffer.write(report)
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
