"""Running the makers' compilers and programs."""
import subprocess


def run(args, cwd, stdin=None):
    """The program's standard output; RuntimeError with the end of its
    message when it fails."""
    done = subprocess.run(args, cwd=cwd, input=stdin, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {(done.stderr or done.stdout).strip()[-300:]}")
    return done.stdout
