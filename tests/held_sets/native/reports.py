"""Fixed-width text reports: a GnuCOBOL LINE SEQUENTIAL file of columns read
from standard input, and a gfortran program printing its own rows through a
FORMAT. The last column of each is digits, so no line loses trailing
spaces."""


def cobol_report(columns, title):
    """columns: (name, picture) in order; the last a numeric picture."""
    decl = "\n".join(f"   05 {name} {picture}." for name, picture in columns)
    moves = "\n".join(
        f"           ACCEPT LINE-IN\n           MOVE {'LINE-IN' if 'X' in picture else 'FUNCTION NUMVAL(LINE-IN)'} TO {name}"
        for name, picture in columns)
    heading = "ACCEPT TITLE-IN\n       WRITE TITLE-LINE FROM TITLE-IN" if title else ""
    return f"""IDENTIFICATION DIVISION.
PROGRAM-ID. REPORT-LINES.
ENVIRONMENT DIVISION.
INPUT-OUTPUT SECTION.
FILE-CONTROL.
    SELECT OUT-FILE ASSIGN TO OUT-NAME
        ORGANIZATION IS LINE SEQUENTIAL.
DATA DIVISION.
FILE SECTION.
FD OUT-FILE.
01 OUT-LINE.
{decl}
01 TITLE-LINE PIC X({max(title, 1)}).
WORKING-STORAGE SECTION.
01 OUT-NAME PIC X(1024).
01 LINE-IN PIC X(1024).
01 TITLE-IN PIC X({max(title, 1)}).
01 N PIC 9(8).
01 I PIC 9(8).
PROCEDURE DIVISION.
       ACCEPT OUT-NAME FROM ARGUMENT-VALUE
       ACCEPT LINE-IN
       MOVE FUNCTION NUMVAL(LINE-IN) TO N
       OPEN OUTPUT OUT-FILE
       {heading}
       PERFORM VARYING I FROM 1 BY 1 UNTIL I > N
{moves}
           WRITE OUT-LINE
       END-PERFORM
       CLOSE OUT-FILE
       STOP RUN.
"""


def fortran_report(items, rows, words):
    """items: Fortran edit descriptors, each with the expression it prints
    (of the row number i); the last an integer."""
    fmt = ",1X,".join(d for d, _ in items)
    names = ", ".join(f"'{w:8.8}'" for w in words)
    return f"""program report
  implicit none
  integer :: i, u
  character(len=8), parameter :: words({len(words)}) = [character(len=8) :: {names}]
  character(len=1024) :: path
  call get_command_argument(1, path)
  open(newunit=u, file=trim(path), form='formatted', status='replace')
  do i = 1, {rows}
    write(u, '({fmt})') {", ".join(e for _, e in items)}
  end do
  close(u)
end program report
"""
