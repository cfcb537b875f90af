/* Tide table: reads the harbour's readings and prints the predicted heights. */
#include <stdio.h>
#include <math.h>

struct reading {
	double hours;	/* since midnight */
	double height;	/* metres above chart datum */
};

/* Each term is amplitude * cos(speed * t + phase), t in hours and the angle in radians. The three
   numbers grow by 0.13, 0.70 and 1.10 per term, so term 4 has 0.52, 2.80 and 4.40. */
static double constituent_1(double t) { return 0.13 * cos(t * 0.70 + 1.10); }
static double constituent_2(double t) { return 0.26 * cos(t * 1.40 + 2.20); }
static double constituent_3(double t) { return 0.39 * cos(t * 2.10 + 3.30); }
static double constituent_4(double t) { return 0.52 * cos(t * 2.80 + 4.40); }
static double constituent_5(double t) { return 0.65 * cos(t * 3.50 + 5.50); }
static double constituent_6(double t) { return 0.78 * cos(t * 4.20 + 6.60); }
static double constituent_7(double t) { return 0.91 * cos(t * 4.90 + 7.70); }
static double constituent_8(double t) { return 1.04 * cos(t * 5.60 + 8.80); }
static double constituent_9(double t) { return 1.17 * cos(t * 6.30 + 9.90); }
static double constituent_10(double t) { return 1.30 * cos(t * 7.00 + 11.00); }
static double constituent_11(double t) { return 1.43 * cos(t * 7.70 + 12.10); }
static double constituent_12(double t) { return 1.56 * cos(t * 8.40 + 13.20); }

int main(void)
{
	struct reading table[48];
	/* 48 half-hour steps run from 0.0 to 23.5; the bound must stay equal to the size of the table. */
	for (int i = 0; i < 48; i++) {
		table[i].hours = i * 0.5;
		/* The four amplitudes add up to 1.30, so a height stays between -1.30 and 1.30 and fits
		   its column. */
		table[i].height = constituent_1(table[i].hours) + constituent_2(table[i].hours) + constituent_3(table[i].hours) + constituent_4(table[i].hours);
		printf("%5.1f\t%6.2f\n", table[i].hours, table[i].height);
	}
	return 0;
}
