// NullRuns: arrays with runs of null cells as BinaryFormatter (Mono) writes and reads them.
//
//   mono NullRuns.exe write DIR        writes DIR/runs-N.bin for N = 2, 3, 255, 256, 300
//   mono NullRuns.exe dump FILE...     prints each file's cells, one line per row or list
//
// Each file holds one Holder: a Point[4, N+2] grid with N nulls at the start, in the middle
// and at the end of a row (and a run across rows 2 and 3), a List<Point>, a jagged Point[][]
// and an object[], each with runs of N at the start, the middle and the end. Points carry
// numbers 1, 2, ... in the order they appear, so a cell read out of place shows.

using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Quenrix
{
    [Serializable] public class Point
    {
        public double X;
        public double Y;
        public double RawY;
    }

    [Serializable] public class Holder
    {
        public Point[,] grid;
        public List<Point> list;
        public Point[][] jagged;
        public object[] objects;
    }

    static class NullRuns
    {
        static readonly int[] Runs = { 2, 3, 255, 256, 300 };

        static int next;
        static Point P() { next++; return new Point { X = next, Y = -next, RawY = 0.5 * next }; }


        static Holder Make(int n)
        {
            next = 0;
            var h = new Holder();
            h.grid = new Point[4, n + 2];
            h.grid[0, n] = P(); h.grid[0, n + 1] = P();
            h.grid[1, 0] = P(); h.grid[1, n + 1] = P();
            h.grid[2, 0] = P(); h.grid[2, 1] = P();
            h.grid[3, n] = P(); h.grid[3, n + 1] = P();
            h.list = new List<Point>(3 * n + 2);
            for (int i = 0; i < n; i++) h.list.Add(null);
            h.list.Add(P());
            for (int i = 0; i < n; i++) h.list.Add(null);
            h.list.Add(P());
            for (int i = 0; i < n; i++) h.list.Add(null);
            h.jagged = new Point[3 * n + 2][];
            var first = new Point[n + 2]; first[0] = P(); first[n + 1] = P();
            var second = new Point[n + 1]; second[n] = P();
            h.jagged[n] = first;
            h.jagged[2 * n + 1] = second;
            h.objects = new object[3 * n + 2];
            h.objects[n] = ++next;
            h.objects[2 * n + 1] = (++next).ToString();
            return h;
        }

        // Cells of one row: numbers, "_*K" for K nulls in a row, nested arrays in brackets.
        sealed class Line
        {
            readonly StringBuilder sb = new StringBuilder();
            int nulls;
            void Flush() { if (nulls > 0) { Sep(); sb.Append("_*").Append(nulls); nulls = 0; } }
            void Sep() { if (sb.Length > 0 && sb[sb.Length - 1] != '[') sb.Append(' '); }
            public void Null() { nulls++; }
            public void Text(string s) { Flush(); Sep(); sb.Append(s); }
            public void Point(Point p)
            {
                if (p == null) { Null(); return; }
                if (p.Y != -p.X || p.RawY != 0.5 * p.X) throw new InvalidDataException("point " + p.X + " garbled");
                Text(p.X.ToString(System.Globalization.CultureInfo.InvariantCulture));
            }
            public void Open() { Flush(); Sep(); sb.Append('['); }
            public void Close() { Flush(); sb.Append(']'); }
            public override string ToString() { Flush(); return sb.ToString(); }
        }

        static string Dump(Holder h)
        {
            var sb = new StringBuilder();
            for (int r = 0; r < h.grid.GetLength(0); r++)
            {
                var line = new Line();
                for (int c = 0; c < h.grid.GetLength(1); c++) line.Point(h.grid[r, c]);
                sb.Append("grid ").Append(r).Append(": ").Append(line).Append('\n');
            }
            var list = new Line();
            foreach (var p in h.list) list.Point(p);
            sb.Append("list: ").Append(list).Append('\n');
            var jagged = new Line();
            foreach (var inner in h.jagged)
            {
                if (inner == null) { jagged.Null(); continue; }
                jagged.Open();
                foreach (var p in inner) jagged.Point(p);
                jagged.Close();
            }
            sb.Append("jagged: ").Append(jagged).Append('\n');
            var objects = new Line();
            foreach (var o in h.objects)
            {
                if (o == null) objects.Null();
                else if (o is int) objects.Text(o.ToString());
                else if (o is string) objects.Text("\"" + o + "\"");
                else throw new InvalidDataException("object of type " + o.GetType());
            }
            sb.Append("objects: ").Append(objects).Append('\n');
            return sb.ToString();
        }

        static int Main(string[] args)
        {
            try
            {
                if (args.Length == 2 && args[0] == "write")
                {
                    Directory.CreateDirectory(args[1]);
                    foreach (int n in Runs)
                        using (var f = File.Create(Path.Combine(args[1], "runs-" + n + ".bin")))
                            new BinaryFormatter().Serialize(f, Make(n));
                    return 0;
                }
                if (args.Length >= 2 && args[0] == "dump")
                {
                    var sb = new StringBuilder();
                    for (int i = 1; i < args.Length; i++)
                        using (var f = File.OpenRead(args[i]))
                            sb.Append("== ").Append(Path.GetFileName(args[i])).Append('\n')
                              .Append(Dump((Holder)new BinaryFormatter().Deserialize(f)));
                    var bytes = new UTF8Encoding(false).GetBytes(sb.ToString());
                    var stdout = Console.OpenStandardOutput();
                    stdout.Write(bytes, 0, bytes.Length);
                    stdout.Flush();
                    return 0;
                }
            }
            catch (Exception e)
            {
                Console.Error.WriteLine("NullRuns: " + e.Message);
                return 1;
            }
            Console.Error.WriteLine("usage: NullRuns write DIR | dump FILE...");
            return 2;
        }
    }
}
