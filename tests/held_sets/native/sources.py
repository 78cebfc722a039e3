"""Programs in Free Pascal, Ada, gfortran and GnuCOBOL that declare a
record of the planned fields, print its layout as the compiler made it
(`layout` as the first argument) and otherwise write the records whose
values they read from standard input, one value a line (a text on its own
line, the bytes of a hash one a line, nothing for reserved bytes)."""

PASCAL_TYPES = {"u8": "Byte", "i8": "ShortInt", "u16": "Word", "i16": "SmallInt",
                "u32": "LongWord", "i32": "LongInt", "u64": "QWord", "i64": "Int64",
                "f32": "Single", "f64": "Double"}
ADA_TYPES = {"u8": "Unsigned_8", "i8": "Integer_8", "u16": "Unsigned_16", "i16": "Integer_16",
             "u32": "Unsigned_32", "i32": "Integer_32", "u64": "Unsigned_64",
             "i64": "Integer_64", "f32": "IEEE_Float_32", "f64": "IEEE_Float_64"}
FORTRAN_TYPES = {"i8": "integer(1)", "i16": "integer(2)", "i32": "integer(4)",
                 "i64": "integer(8)", "f32": "real(4)", "f64": "real(8)"}


def pascal(fields, packed, header):
    """fields: (name, field); a text field with pad "L" is a shortstring
    (its length byte, then its characters)."""
    decl, dump, read = [], [], []
    for name, f in fields:
        if f.type == "text" and f.pad == "L":
            decl.append(f"{name}: string[{f.size - 1}];")
            read.append(f"readln(r.{name});")
        elif f.type == "text":
            decl.append(f"{name}: array[0..{f.size - 1}] of Char;")
            pad = "' '" if f.pad == " " else "#0"
            read.append(f"readln(s); FillChar(r.{name}, SizeOf(r.{name}), {pad}); "
                        f"Move(s[1], r.{name}, Length(s));")
        elif f.type in ("zeros", "bytes"):
            decl.append(f"{name}: array[0..{f.size - 1}] of Byte;")
            if f.type == "bytes":
                read.append(f"for k := 0 to {f.size - 1} do readln(r.{name}[k]);")
        else:
            decl.append(f"{name}: {PASCAL_TYPES[f.type]};")
            read.append(f"readln(r.{name});")
        dump.append(f"writeln(PtrUInt(@r.{name}) - PtrUInt(@r));")
    nl = "\n    "
    if header:
        open_out = ("Assign(g, ParamStr(1)); Rewrite(g, 1); readln(s); FillChar(h, SizeOf(h), 0);\n"
                    f"  Move(s[1], h, Length(s)); BlockWrite(g, h, {header});")
        put, close_out = "BlockWrite(g, r, SizeOf(r));", "Close(g);"
    else:
        open_out, put, close_out = "Assign(f, ParamStr(1)); Rewrite(f);", "Write(f, r);", "Close(f);"
    return f"""program records;
{{$mode objfpc}}{{$H-}}
type
  TRec = {"packed " if packed else ""}record
    {nl.join(decl)}
  end;
var
  r: TRec; f: file of TRec; g: file; h: array[0..{max(header, 1) - 1}] of Byte;
  s: ShortString; i, n, k: LongInt;
begin
  if ParamStr(1) = 'layout' then begin
    writeln(SizeOf(TRec));
    {nl.join(dump)}
    halt(0);
  end;
  readln(n);
  {open_out}
  for i := 1 to n do begin
    FillChar(r, SizeOf(r), 0);
    {nl.join(read)}
    {put}
  end;
  {close_out}
end.
"""


def ada(fields, packed, io):
    """io: "direct", "sequential" or "stream" (a text header, then each
    record by its stream attribute, component after component)."""
    arrays, decl, dump, read = set(), [], [], []
    for name, f in fields:
        if f.type == "text":
            decl.append(f"{name} : String (1 .. {f.size});")
            pad = "' '" if f.pad == " " else "Character'Val (0)"
            read.append(f"declare S : constant String := Get_Line; begin X.{name} := (others => {pad}); "
                        f"X.{name} (1 .. S'Length) := S; end;")
        elif f.type in ("zeros", "bytes"):
            arrays.add(f.size)
            decl.append(f"{name} : Bytes_{f.size};")
            if f.type == "bytes":
                read.append(f"for K in X.{name}'Range loop X.{name} (K) := Unsigned_8'Value (Get_Line); end loop;")
        else:
            decl.append(f"{name} : {ADA_TYPES[f.type]};")
            read.append(f"X.{name} := {ADA_TYPES[f.type]}'Value (Get_Line);")
        dump.append(f"Put_Line (Integer'Image (X.{name}'Position));")
    nl = "\n      "
    types = "".join(f"   type Bytes_{n} is array (1 .. {n}) of Unsigned_8;\n" for n in sorted(arrays))
    package_ads = f"""with Interfaces; use Interfaces;
package Recs is
{types}   type R is record
      {nl.join(decl)}
   end record;
{"   pragma Pack (R);" if packed else ""}
   X : R;
end Recs;
"""
    if io == "stream":
        withs = "with Ada.Streams.Stream_IO;"
        setup = """IO.Create (F, IO.Out_File, Argument (1));
   declare
      Text : constant String := Get_Line;
      Size : constant Natural := Natural'Value (Get_Line);
      Header : String (1 .. Size) := (others => Character'Val (0));
   begin
      Header (1 .. Text'Length) := Text;
      String'Write (IO.Stream (F), Header);
   end;"""
        put, decl_io = "R'Write (IO.Stream (F), X);", "package IO renames Ada.Streams.Stream_IO;\n   F : IO.File_Type;"
    else:
        package = "Ada.Direct_IO" if io == "direct" else "Ada.Sequential_IO"
        withs = f"with {package};"
        setup = "IO.Create (F, IO.Out_File, Argument (1));"
        put, decl_io = "IO.Write (F, X);", f"package IO is new {package} (R);\n   F : IO.File_Type;"
    body = f"""with Ada.Text_IO; use Ada.Text_IO;
with Ada.Command_Line; use Ada.Command_Line;
with Interfaces; use Interfaces;
{withs}
with Recs; use Recs;
procedure Records is
   {decl_io}
   N : Natural;
begin
   if Argument (1) = "layout" then
      Put_Line (Integer'Image (X'Size / 8));
      {nl.join(dump)}
      return;
   end if;
   N := Natural'Value (Get_Line);
   {setup}
   for I in 1 .. N loop
      {nl.join(read)}
      {put}
   end loop;
   IO.Close (F);
end Records;
"""
    return package_ads, body


def fortran(fields, access, convert, length):
    """access: "sequential" (each record between its length markers, a
    header as a record of its own) or "direct" (records of length bytes;
    a header fills the first)."""
    decl, dump, read, names = [], [], [], []
    for name, f in fields:
        if f.type == "text":
            decl.append(f"character(len={f.size}) :: {name}")
            read.append(f"read(*,'(A)') {name}")
        elif f.type in ("zeros", "bytes"):
            decl.append(f"integer(1) :: {name}({f.size})")
            read.append(f"read(*,*) {name}" if f.type == "bytes" else f"{name} = 0")
        else:
            decl.append(f"{FORTRAN_TYPES[f.type]} :: {name}")
            read.append(f"read(*,*) {name}")
        dump.append(f"print '(I0)', sizeof({name})")
        names.append(name)
    nl = "\n  "
    items = ", ".join(names)
    if access == "direct":
        opening = (f"open(newunit=u, file=trim(path), access='direct', form='unformatted', "
                   f"recl={length}, status='replace', convert='{convert}')")
        header = f"if (h > 0) then\n    head = line\n    write(u, rec=1) head\n    first = 2\n  end if"
        put = f"write(u, rec=i + first - 1) {items}"
    else:
        opening = (f"open(newunit=u, file=trim(path), access='sequential', form='unformatted', "
                   f"status='replace', convert='{convert}')")
        header = "if (h > 0) write(u) line(1:h)"
        put = f"write(u) {items}"
    return f"""program records
  implicit none
  {nl.join(decl)}
  integer :: n, i, h, u, first
  character(len=1024) :: path, line, mode
  character(len={max(length, 1)}) :: head
  call get_command_argument(1, mode)
  if (trim(mode) == 'layout') then
    {(nl + "  ").join(dump)}
    stop
  end if
  path = mode
  first = 1
  read(*,*) n
  read(*,'(A)') line
  read(*,*) h
  {opening}
  {header}
  do i = 1, n
    {(nl + "  ").join(read)}
    {put}
  end do
  close(u)
end program records
"""


def cobol(fields, header):
    """fields: (name, picture clause, field)."""
    decl = [f"05 {name} {picture}." for name, picture, _ in fields]
    dump = [f"DISPLAY LENGTH OF {name}" for name, _, _ in fields]
    read = []
    for name, picture, f in fields:
        if f.type == "zeros":
            read.append(f"MOVE LOW-VALUES TO {name}")
        elif f.type == "text":
            read.append(f"ACCEPT LINE-IN\n           MOVE LINE-IN TO {name}")
        else:
            read.append(f"ACCEPT LINE-IN\n           MOVE FUNCTION NUMVAL(LINE-IN) TO {name}")
    nl = "\n           "
    heading = ("ACCEPT LINE-IN\n           MOVE LINE-IN TO OUT-REC\n           WRITE OUT-REC"
               if header else "ACCEPT LINE-IN")
    return f"""IDENTIFICATION DIVISION.
PROGRAM-ID. RECORDS.
ENVIRONMENT DIVISION.
INPUT-OUTPUT SECTION.
FILE-CONTROL.
    SELECT OUT-FILE ASSIGN TO OUT-NAME
        ORGANIZATION IS RECORD SEQUENTIAL.
DATA DIVISION.
FILE SECTION.
FD OUT-FILE.
01 OUT-REC.
   {(chr(10) + "   ").join(decl)}
WORKING-STORAGE SECTION.
01 OUT-NAME PIC X(1024).
01 LINE-IN PIC X(1024).
01 N PIC 9(8).
01 I PIC 9(8).
PROCEDURE DIVISION.
       ACCEPT OUT-NAME FROM ARGUMENT-VALUE
       IF OUT-NAME = "layout"
           DISPLAY LENGTH OF OUT-REC
           {nl.join(dump)}
           STOP RUN
       END-IF
       ACCEPT LINE-IN
       MOVE FUNCTION NUMVAL(LINE-IN) TO N
       OPEN OUTPUT OUT-FILE
       {heading}
       PERFORM VARYING I FROM 1 BY 1 UNTIL I > N
           {nl.join(read)}
           WRITE OUT-REC
       END-PERFORM
       CLOSE OUT-FILE
       STOP RUN.
"""
